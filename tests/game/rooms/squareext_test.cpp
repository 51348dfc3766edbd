// The bonus chapter's town square on the real chapter: the guard's video, the
// ravens, the town gates and the saw, the three symbols, the tree and its
// scarf, the upper window; live with real input, and reloaded after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/levels/common/ho_frame.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;

constexpr const char* kRoom = "rm_squareext";
constexpr const char* kGuard = "vid_squareext_vid_blackguard";
constexpr const char* kSkip = "obj_int_dialog_video_skip";
constexpr const char* kWindow = "anm_squareext_az_window";
const char* const kFirstGates[] = {"gzz_squareext_gatesext", "gzz_squareext_magicstoneext", "gzz_squareext_treeext"};

size_t Remarks(const svtest::Spy& spy, const std::string& id) {
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind("BBTShow(" + id + ",", 0) == 0;
  return n;
}

bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }

struct Square : BonusRoom {
  // A press where the hit test finds the object.
  void Hit(const std::string& obj) {
    ASSERT_TRUE(qvtest::Takes(engine(), obj)) << obj;
    qvtest::PressOn(engine(), obj);
  }
  void Shut() {
    if (!Zoom().empty()) CloseZoom();
  }
};

void Describe(std::ostringstream& out, const eng::Obj& o) {
  out << o.name() << ":" << o.visible() << o.active() << o.input() << " z" << o.z() << " t" << o.tag();
  // A pulsing glow's alpha moves with the clock.
  if (o.name().find("_focus") == std::string::npos) out << " a" << std::lround(o.alpha() * 100);
  if (o.get()->kind == eng::Kind::Anim)
    out << " " << o.seq() << (o.playing() ? std::string(" playing") : "@" + std::to_string(o.frame()));
  out << "\n";
  for (const eng::Obj& c : o.children()) Describe(out, c);
}

// The room and its zoom-ins as objects, and the items it gives in the bar.
std::string Look(Square& r) {
  std::ostringstream out;
  for (const char* root : {kRoom, "zz_gatesext", "zz_magicstoneext", "zz_treeext", "zz_secondfloorext"})
    if (eng::Exists(root))
      for (const eng::Obj& c : eng::O(root).children()) Describe(out, c);
  out << "bar:";
  for (const char* item : {"inv_foxext", "inv_heartext", "inv_dryadext", "inv_moonext", "inv_ringext", "inv_wingext",
                           "inv_resinext", "inv_skullcrownext", "inv_knobext"})
    if (r.InBar(item)) out << " " << item;
  return out.str();
}

TEST(BonusSquare, TheGuardsVideoEndsOnceSkippedOrWatchedAndAReloadMidwayPlaysItAgain) {
  enum Road { Skipped, Watched, Reloaded };
  for (Road road : {Skipped, Watched, Reloaded}) {
    SCOPED_TRACE(road == Skipped ? "skipped" : road == Watched ? "watched" : "reloaded");
    Square r;
    r.Enter(kRoom, "opn_squareext", {}, {}, false);
    ASSERT_TRUE(rmtest::Until(r, [] { return rmtest::Playing(kGuard); }));
    svtest::Spy bbt("interface", {"BBTShow"});
    if (road == Reloaded) {
      r->Advance(1);
      r.engine().profiles().Save();
      r.Reload(false);
      // The new load's frame, once the level has faded in.
      ASSERT_TRUE(rmtest::Until(r, [] { return Visible("int_dialog_video") && eng::O("int_dialog_video").alpha() < 0.5; }));
      ASSERT_TRUE(rmtest::Until(r, [] { return rmtest::Playing(kGuard); }));
      bbt.Install();
      EXPECT_FALSE(r.Done("opn_squareext"));
    }
    EXPECT_EQ(eng::O(kGuard).parent().name(), kRoom) << "the video plays in the room";
    EXPECT_FALSE(r.Locked()) << "the frame's blocker keeps the player out, not the lock";
    EXPECT_TRUE(rmtest::Until(r, [] { return !Visible("int_inventory"); }, 0.6)) << "the HUD makes way";
    for (const char* g : kFirstGates) EXPECT_FALSE(r.On(g)) << g;
    if (road == Watched) {
      ASSERT_TRUE(rmtest::Until(r, [&r] { return r.Done("opn_squareext"); }));
      // The skip button goes with the frame: nothing ends twice.
      qvtest::PressOn(r.engine(), kSkip, 0);
    } else {
      r->Advance(0.6);
      ASSERT_EQ(qvtest::PressOn(r.engine(), kSkip, 0), kSkip) << "the skip is offered at once";
      EXPECT_TRUE(r.Done("clk_firstentersquareext") && r.Done("opn_squareext")) << "marked before the fade";
      r->Advance(0.15);
      ASSERT_TRUE(eng::Exists(kGuard)) << "the video fades out before it goes";
      EXPECT_NEAR(eng::O(kGuard).alpha(), 0.5, 0.1);
      EXPECT_TRUE(r.Locked()) << "the fade holds the lock";
      EXPECT_EQ(Remarks(bbt, "bbt_after_vidblackguard"), 0u) << "the remark waits for the fade";
      // The video's own end would come later: it changes nothing.
      r->Advance(6);
    }
    r.Settle();
    EXPECT_FALSE(eng::Exists(kGuard));
    EXPECT_FALSE(r.Locked());
    for (const char* g : kFirstGates) EXPECT_TRUE(r.On(g)) << g;
    EXPECT_FALSE(eng::Exists("gfx_squareext_clk_firstentersquareext_zone"));
    EXPECT_EQ(Remarks(bbt, "bbt_after_vidblackguard"), 1u);
    EXPECT_EQ(Remarks(bbt, "bbt_opn_squareext"), 0u) << "no arrival remark of the room's own";
    EXPECT_TRUE(Visible("int_inventory")) << "the HUD is back";

    // A later entry plays nothing and leaves the HUD alone.
    bbt.clear();
    svtest::Spy hud("common_impl", {"SetWidgetsVisible"});
    r.Reload();
    EXPECT_FALSE(eng::Exists(kGuard));
    EXPECT_TRUE(hud.calls().empty());
    EXPECT_TRUE(bbt.calls().empty());
    for (const char* g : kFirstGates) EXPECT_TRUE(r.On(g)) << g;
  }
}

// The ravens fly once, at the first entry after the sun; then they stay put.
TEST(BonusSquare, TheRavensFlyOnceAfterTheSunAndStayAtTheirEnd) {
  Square r;
  r.Enter(kRoom, "clk_onsquarewithsunext", {}, {"get_sunext"});
  EXPECT_FALSE(r.Done("clk_onsquarewithsunext")) << "no sun, no ravens";
  r.Progress()["get_sunext"] = {{"done", 1}, {"start", 1}};
  r.Reload(false);
  ASSERT_TRUE(rmtest::Until(r, [] { return eng::O("anm_squareext_anim_ravens").playing(); }));
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.Done("clk_onsquarewithsunext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(eng::Exists("gfx_squareext_clk_onsquarewithsunext_zone"));
  const eng::Obj ravens("anm_squareext_anim_ravens");
  const std::string end = ravens.seq() + "@" + std::to_string(ravens.frame());
  EXPECT_EQ(ravens.z(), 1);
  r.Reload(false);
  for (int i = 0; i < 40; ++i) {
    r->Advance(0.05);
    EXPECT_FALSE(eng::O("anm_squareext_anim_ravens").playing());
  }
  r.Settle();
  EXPECT_EQ(eng::O("anm_squareext_anim_ravens").seq() + "@" + std::to_string(eng::O("anm_squareext_anim_ravens").frame()),
            end);
}

// The gate into the stone's scene comes with the third symbol, whichever it is.
TEST(BonusSquare, TheSceneGateOpensWithTheThirdSymbolInAnyOrder) {
  std::vector<std::string> order = {"star", "moon", "sun"};
  int n = 0;
  do {
    SCOPED_TRACE(order[0] + " " + order[1] + " " + order[2]);
    // Once the heart part is still in the stone: the stone stays open.
    const bool heart_left = n++ == 0;
    Square r;
    r.Enter(kRoom, "use_starext", {}, heart_left ? std::vector<std::string>{"get_heartext2"} : std::vector<std::string>{});
    r.Give("inv_sunext");
    r.Settle();
    r.OpenZoom("gzz_squareext_magicstoneext");
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_FALSE(r.On("gho_squareext_onstoneext")) << "before " << order[k];
      r.DragOn("inv_" + order[k] + "ext", "gfx_magicstoneext_" + order[k] + "ext_zone");
      EXPECT_TRUE(r.Done("use_" + order[k] + "ext"));
      EXPECT_TRUE(Visible("spr_squareext_" + order[k]));
      EXPECT_EQ(eng::O("anm_magicstoneext_anm_use_" + order[k]).z(), 5);
    }
    EXPECT_TRUE(r.On("gho_squareext_onstoneext"));
    EXPECT_EQ(r.Zoom(), heart_left ? "zz_magicstoneext" : "");
    r.Shut();
    r.Reload();
    EXPECT_TRUE(r.On("gho_squareext_onstoneext"));
  } while (std::next_permutation(order.begin(), order.end()));
}

// The arm asks for what the tree still lacks, and the first click wakes it.
TEST(BonusSquare, TheTreeWakesAtItsFirstClickAndItsArmAsksForWhatIsMissing) {
  const std::pair<const char*, const char*> asks[] = {
      {"use_forcepsext", "bbt_need_forcepsext"}, {"use_clayext", "bbt_need_clayext"}, {"use_scarfext", "bbt_need_scarfext"}};
  for (const auto& [upto, remark] : asks) {
    SCOPED_TRACE(upto);
    Square r;
    r.Enter(kRoom, upto);
    r.OpenZoom("gzz_squareext_treeext");
    svtest::Spy bbt("interface", {"BBTShow"});
    r.Hit("anm_treeext_anm_arm");
    EXPECT_EQ(Remarks(bbt, remark), 1u);
    EXPECT_EQ(bbt.calls().size(), 1u);
    EXPECT_FALSE(r.Locked());
  }
  Square r;
  r.Enter(kRoom, "clk_firstentertreeext");
  r.OpenZoom("gzz_squareext_treeext");
  svtest::Spy bbt("interface", {"BBTShow"});
  EXPECT_FALSE(r.On("spr_treeext_dryadext"));
  r.Tap("gfx_treeext_clk_firstentertreeext_zone");
  r->Advance(0.5);
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("clk_firstentertreeext"));
  EXPECT_TRUE(eng::O("anm_treeext_firstentertree_end_static").playing());
  r->Advance(0.6);
  EXPECT_TRUE(r.Done("clk_firstentertreeext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.On("spr_treeext_dryadext") && r.On("gfx_treeext_forcepsext_zone"));
  EXPECT_TRUE(eng::O("anm_squareext_eye").playing());
  EXPECT_EQ(Remarks(bbt, "bbt_after_treealiveext"), 1u);
  EXPECT_EQ(r.Zoom(), "zz_treeext");
  r.Shut();
  r.Reload();
  for (const char* idle : {"anm_treeext_firstentertree_end_static", "anm_treeext_firstentertree_end_static2"})
    EXPECT_TRUE(eng::O(idle).playing()) << idle << " idles again after a load";
}

// The scarf opens the arm: the moon and the ring part fly in unclicked, the
// tree closes for good and the way to the gateway opens with its glow.
TEST(BonusSquare, TheScarfGivesTheMoonAndTheRingPartAndOpensTheGateway) {
  Square r;
  r.Enter(kRoom, "use_scarfext");
  ASSERT_TRUE(r.InBar("inv_scarfext"));
  r.OpenZoom("gzz_squareext_treeext");
  svtest::Spy glow("port", {"GrmEventLightOn"});
  r.DragOn("inv_scarfext", "gfx_treeext_scarfext_zone");
  for (const char* ev : {"use_scarfext", "get_moonext", "get_ringext2"}) EXPECT_TRUE(r.Done(ev)) << ev;
  EXPECT_TRUE(r.InBar("inv_moonext"));
  EXPECT_TRUE(r.InBar("inv_ringext"));
  EXPECT_FALSE(r.InBar("inv_scarfext"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(Visible("gzz_squareext_treeext"));
  EXPECT_TRUE(r.On("grm_squareext_gatewayext"));
  EXPECT_EQ(glow.count("GrmEventLightOn(grm_squareext_gatewayext_focus)"), 1u);
  EXPECT_FALSE(eng::Exists("spr_squareext_mouth"));
  EXPECT_TRUE(Visible("spr_squareext_arm_open"));
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(eng::O("anm_treeext_firstentertree_end_static2").alpha(), 0) << "faded out by the scarf";
}

// The saw opens the town gates towards the lake and closes them for good.
TEST(BonusSquare, TheSawOpensTheLakeExitAndTheDoorSoundsHalfASecondIn) {
  Square r;
  r.Enter(kRoom, "use_sawext");
  ASSERT_TRUE(r.InBar("inv_sawext"));
  r.OpenZoom("gzz_squareext_gatesext");
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  r.DragOn("inv_sawext", "gfx_gatesext_sawext_zone", false);
  ASSERT_TRUE(rmtest::Until(r, [] { return eng::O("anm_squareext_open_door").playing(); }));
  EXPECT_EQ(sfx.count("SoundSfx(aud_opn_gatesext)"), 0u);
  r->Advance(0.55);
  EXPECT_EQ(sfx.count("SoundSfx(aud_opn_gatesext)"), 1u);
  r.Settle();
  EXPECT_TRUE(r.Done("use_sawext"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(Visible("gzz_squareext_gatesext"));
  EXPECT_TRUE(r.On("grm_squareext_lakeext"));
  EXPECT_FALSE(eng::Exists("spr_squareext_goal_closed"));
  EXPECT_FALSE(r.Locked());
}

// The upper window: the last of the crown and the knob part closes it and
// the window in the room, but only once nothing else is left in it.
TEST(BonusSquare, TheUpperWindowClosesWithItsLastPickUpInEitherOrder) {
  for (bool picks_first : {false, true}) {
    SCOPED_TRACE(picks_first ? "crown and knob first" : "story order");
    Square r;
    std::vector<std::string> also = {"get_spoonext"};
    if (picks_first) also.push_back("use_ballerinaext");
    r.Enter(kRoom, "get_wingext", also);
    ASSERT_TRUE(r.InBar("inv_spoonext"));
    r.Give("inv_ballerinaext");
    r.Settle();
    r.OpenZoom("gzz_squareext_secondfloorext");
    auto rest = [&r] {
      r.Hit("gfx_secondfloorext_wingext");
      r.DragOn("inv_spoonext", "gfx_secondfloorext_spoonext_zone");
      EXPECT_TRUE(r.Done("get_resinext")) << "the resin flies in at once";
      EXPECT_TRUE(r.InBar("inv_resinext"));
    };
    if (!picks_first) {
      rest();
      EXPECT_EQ(r.Zoom(), "zz_secondfloorext");
      r.DragOn("inv_ballerinaext", "gfx_secondfloorext_ballerinaext_zone");
    }
    r.Hit("gfx_secondfloorext_skullcrownext");
    EXPECT_TRUE(r.InBar("inv_skullcrownext"));
    EXPECT_EQ(r.Zoom(), "zz_secondfloorext") << "the first of the two only goes into the bar";
    r.Hit("gfx_secondfloorext_knobext2");
    EXPECT_TRUE(r.Done("get_knobext2"));
    if (picks_first) {
      EXPECT_EQ(r.Zoom(), "zz_secondfloorext") << "the wing and the spoon are still to be done";
      EXPECT_TRUE(r.On("gzz_squareext_secondfloorext"));
      EXPECT_NE(eng::O(kWindow).seq(), "az_window1");
      rest();
    }
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(Visible("gzz_squareext_secondfloorext"));
    EXPECT_EQ(eng::O(kWindow).seq(), "az_window1");
    EXPECT_FALSE(eng::O(kWindow).playing());
    EXPECT_FALSE(r.Locked());
    const int frame = eng::O(kWindow).frame();
    r.Reload();
    EXPECT_EQ(eng::O(kWindow).seq(), "az_window1");
    EXPECT_EQ(eng::O(kWindow).frame(), frame);
    EXPECT_FALSE(Visible("gzz_squareext_secondfloorext"));
  }
}

// Back from the won scene the amulet's trace shows and its gate is gone:
// the scene entered by its gate with one find left, and after a load.
TEST(BonusSquare, TheWonSceneLeavesTheAmuletsTraceAndNoGateAlsoAfterALoad) {
  Square r;
  r.before_load = [&r] {
    eng::Json obj = eng::Json::object(), found = eng::Json::array();
    for (int i = 0; i < 13; ++i) {
      obj[game::ho::Key(i)] = i < 12;
      if (i < 12) found.push_back({{"task", game::ho::Key(i)}, {"object", "spr_onstoneext_" + game::ho::Key(i)}});
    }
    r.Progress()["win_onstoneext"] = {{"done", 0}, {"start", 1}, {"state", {{"obj", obj}}}, {"found", found}};
  };
  r.Enter(kRoom, "win_onstoneext");
  ASSERT_TRUE(r.On("gho_squareext_onstoneext"));
  EXPECT_FALSE(Visible("spr_squareext_amulet_tr"));
  r.Hit("gho_squareext_onstoneext");
  r.Settle();
  ASSERT_EQ(r.Shown(), "ho_onstoneext");
  r.Hit("spr_onstoneext_mmm");
  r.Settle();
  r.Click("obj_int_dialog_ho_exit");
  r.Settle();
  ASSERT_EQ(r.Shown(), kRoom);
  EXPECT_TRUE(Visible("spr_squareext_amulet_tr"));
  EXPECT_FALSE(Visible("gho_squareext_onstoneext"));
  EXPECT_TRUE(r.InBar("inv_fireamuletext"));
  EXPECT_FALSE(r.Locked());
  r.Reload();
  EXPECT_TRUE(Visible("spr_squareext_amulet_tr"));
  EXPECT_FALSE(Visible("gho_squareext_onstoneext"));
  EXPECT_TRUE(r.InBar("inv_fireamuletext"));
}

// Every step of the square played with real input, each followed by a level
// load: the same room, zoom-ins and bar come back.
TEST(BonusSquare, AReloadAfterEachStepGivesTheSameLook) {
  enum Kind { Get, Use, Click };
  struct Act {
    Kind kind;
    std::string gate;  // the zoom-in's gate, "" in the room
    std::string obj;   // the pick-up's zone, the drop zone or the click zone
    std::string item = {};
  };
  struct Part {
    std::string upto;
    std::vector<std::string> give;  // items of places still standing in
    std::vector<Act> acts;
  };
  const std::string g = "gzz_squareext_gatesext", m = "gzz_squareext_magicstoneext", t = "gzz_squareext_treeext",
                    u = "gzz_squareext_secondfloorext";
  const std::vector<Part> parts = {
      {"get_foxext", {},
       {{Get, g, "gfx_gatesext_foxext"}, {Get, m, "gfx_magicstoneext_heartext2"},
        {Click, t, "gfx_treeext_clk_firstentertreeext_zone"}, {Get, t, "gfx_treeext_dryadext"}}},
      {"use_forcepsext", {},
       {{Use, t, "gfx_treeext_forcepsext_zone", "inv_forcepsext"}, {Use, t, "gfx_treeext_clayext_zone", "inv_clayext"},
        {Use, t, "gfx_treeext_scarfext_zone", "inv_scarfext"}}},
      {"use_starext", {"inv_sunext"},
       {{Use, m, "gfx_magicstoneext_starext_zone", "inv_starext"}, {Use, m, "gfx_magicstoneext_moonext_zone", "inv_moonext"},
        {Use, m, "gfx_magicstoneext_sunext_zone", "inv_sunext"}}},
      {"use_sawext", {}, {{Use, g, "gfx_gatesext_sawext_zone", "inv_sawext"}}},
      {"use_hookropeext", {"inv_hookropeext"},
       {{Use, "", "gfx_squareext_hookropeext_zone", "inv_hookropeext"}, {Get, u, "gfx_secondfloorext_wingext"}}},
      {"use_spoonext", {}, {{Use, u, "gfx_secondfloorext_spoonext_zone", "inv_spoonext"}}},
      {"use_ballerinaext", {"inv_ballerinaext"},
       {{Use, u, "gfx_secondfloorext_ballerinaext_zone", "inv_ballerinaext"},
        {Get, u, "gfx_secondfloorext_skullcrownext"}, {Get, u, "gfx_secondfloorext_knobext2"}}},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.upto);
    Square r;
    r.Enter(kRoom, p.upto);
    for (const std::string& item : p.give) r.Give(item);
    r.Settle();
    for (const Act& a : p.acts) {
      SCOPED_TRACE(a.obj);
      if (!a.gate.empty() && r.Zoom().empty()) r.OpenZoom(a.gate);
      if (a.kind == Use)
        r.DragOn(a.item, a.obj);
      else
        r.Hit(a.obj);
      r.Settle();
      EXPECT_FALSE(eng::Exists(a.obj)) << "its step has taken it";
      r.Shut();
      const std::string live = Look(r);
      r.engine().profiles().Save();
      r.Reload();
      EXPECT_EQ(Look(r), live);
      // What the stand-ins gave is given again while still to be used.
      for (const std::string& item : p.give)
        if (!r.Done("use_" + item.substr(4)) && !r.InBar(item)) r.Give(item);
      r.Settle();
      EXPECT_FALSE(r.Lines("why input is on"));
    }
  }
}

}  // namespace
