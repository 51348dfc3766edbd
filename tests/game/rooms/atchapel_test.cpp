// The square before the chapel on the real main story: the reaper's four
// items in both orders the zones allow, the mirror of his scene's record,
// the door's and the axe's long locks, the nettle that runs no end event,
// the horn's two parts, and a reload after each chain showing what the live
// play showed.
#include <gtest/gtest.h>

#include <map>

#include "game/levels/level/rm_atchapel/rm_atchapel.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_atchapel";
constexpr const char* kHo = "anm_reaper_anm_ho";
constexpr const char* kHoGate = "gho_atchapel_reaperho";

// The look of every object of the room and its zoom-ins that a handler
// switches: shown, live and alpha (glows and plays left out).
std::map<std::string, std::string> Look() {
  // Each entry packs the three flags, the alpha in percent, the sequence and the frame. An object
  // shown and active without input, stopped at frame 9 of "ho", reads "110 100 ho9". While it
  // plays, -1 takes the frame's place, since two runs will hardly be caught at the same frame.
  std::map<std::string, std::string> out;
  // A std::function, because the walk calls itself for the children and a plain auto lambda cannot
  // name itself. An object that is left out still has its children visited.
  std::function<void(const eng::Obj&)> walk = [&](const eng::Obj& o) {
    const std::string n = o.name();
    if (n.find("_focus") == std::string::npos && n.rfind("fx_", 0) != 0)
      out[n] = std::to_string(o.visible()) + std::to_string(o.active()) + std::to_string(o.input()) + " " +
               std::to_string(int(o.alpha() * 100)) + " " + o.seq() + std::to_string(o.playing() ? -1 : o.frame());
    for (const eng::Obj& c : o.children()) walk(c);
  };
  // The zoom-ins' own frames grow and shrink: only what they hold counts.
  for (const char* root : {kRoom, "zz_reaper", "zz_doortochapel", "zz_thickets"})
    if (eng::Exists(root))
      for (const eng::Obj& c : eng::O(root).children()) walk(c);
  return out;
}

void ExpectSameLook(const std::map<std::string, std::string>& live, const std::map<std::string, std::string>& load) {
  // Two passes are needed: the first finds objects that changed or vanished with the reload, the
  // second those that the live play had removed and the reload brought back.
  for (const auto& [name, look] : live) {
    auto it = load.find(name);
    if (it == load.end()) {
      ADD_FAILURE() << name << " is gone after the reload";
      continue;
    }
    EXPECT_EQ(look, it->second) << name;
  }
  for (const auto& [name, look] : load)
    EXPECT_TRUE(live.count(name)) << name << " is back after the reload";
}

// Runs until the input lock is off; whether "ho" played meanwhile and how
// long the lock held.
struct Held {
  bool ho = false;
  double locked = 0;
};
// Samples the lock every 0.01 s for at most 2 s. A lock that never opens therefore gives about
// 2.0, which fails the timing checks, and does not hang the test. If the input is already free,
// the result is false and 0. The final settle lets the caller check the finished state.
Held UntilFree(StoryRoom& r) {
  Held h;
  for (int i = 0; i < 200 && r.Locked(); ++i) {
    h.ho |= eng::Exists(kHo) && eng::O(kHo).playing() && eng::O(kHo).seq() == "ho";
    r->Advance(0.01);
    h.locked += 0.01;
  }
  r.Settle();
  return h;
}

TEST(Atchapel, TheReapersFourthItemAloneOpensTheSceneAndPlaysHoOnce) {
  // The stone comes first in both orders; only the other three change places. The last item
  // differs between the two, so the scene must open by the number of uses and not by a certain
  // item.
  const std::vector<std::vector<std::string>> orders = {
      {"stoneofforce", "bonywings", "skullamulet", "feathers"},
      {"stoneofforce", "skullamulet", "feathers", "bonywings"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order[1] + " second, " + order[3] + " last");
    StoryRoom r;
    r.Enter(kRoom, "use_stoneofforce", {}, {"opn_reaperho", "win_reaperho"});
    for (const std::string& w : order) StoryRoom::Give("inv_" + w);
    r.OpenZoom("gzz_atchapel_reaper");
    int ho = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      // Checked before each of the four uses, so a gate or items that came after the second or
      // third one would be caught.
      EXPECT_FALSE(r.On(kHoGate)) << "before use " << i + 1;
      EXPECT_FALSE(eng::O("obj_atchapel_hoitems").alpha() > 0);
      // Does not settle, so that UntilFree sees the lock from its beginning and cannot miss a
      // short "ho".
      r.DragOn("inv_" + order[i], "gfx_reaper_" + order[i] + "_zone", false);
      ho += UntilFree(r).ho;
      EXPECT_TRUE(r.Done("use_" + order[i]));
    }
    // The sum runs over all four uses: 1 means that "ho" played under one of them only, and the
    // gate checks above tie the opening to the last.
    EXPECT_EQ(ho, 1) << "\"ho\" carries the last use's end step";
    EXPECT_TRUE(r.On(kHoGate));
    EXPECT_EQ(eng::O("obj_atchapel_hoitems").alpha(), 1);
    EXPECT_FALSE(eng::O(kHo).playing());
    EXPECT_GE(eng::O(kHo).frame(), 9) << "parked at the end of \"ho\"";
    EXPECT_FALSE(r.InBar("inv_stoneofforce"));

    // The scene won elsewhere: a reload shows no gate to it.
    r.Progress()["win_reaperho"] = {{"done", 1}, {"start", 1}};
    r.Reload();
    EXPECT_FALSE(eng::Exists(kHoGate) && eng::O(kHoGate).visible());
  }
}

TEST(Atchapel, TheRoomMirrorsTheReapersSceneRecordAsFarAsItIsPlayed) {
  // The flags say what the room should show. Birds and bats follow their counts, with 3 bats left
  // still showing the bats; each item goes once it is listed in "obj"; at twelve the hand gives
  // way to the open hand and the lantern's end picture. Counts stored as text mirror nothing, so
  // "0" ravens leaves the birds in place.
  struct Case {
    const char* name;
    eng::Json state;  // null: no state
    bool won;
    bool birds, bats, aaa, bbb, ccc, hand, lantern_end;
  };
  const eng::Json all12 = {{"aaa", true}, {"bbb", true}, {"ccc", true}, {"ddd", true}, {"eee", true}, {"fff", true},
                           {"ggg", true}, {"hhh", true}, {"iii", true}, {"jjj", true}, {"kkk", true}, {"lll", true}};
  const Case cases[] = {
      {"ravens gone", {{"ravens_count", 0}, {"bats_count", 6}, {"obj", eng::Json::object()}, {"obj_count", 0}}, false,
       false, true, true, true, true, true, false},
      {"some bats gone", {{"ravens_count", 0}, {"bats_count", 3}, {"obj", eng::Json::object()}, {"obj_count", 0}},
       false, false, true, true, true, true, true, false},
      {"two found", {{"ravens_count", 0}, {"bats_count", 0}, {"obj", {{"aaa", true}, {"ccc", true}}}, {"obj_count", 2}},
       false, false, false, false, true, false, true, false},
      {"twelve found", {{"ravens_count", 0}, {"bats_count", 0}, {"obj", all12}, {"obj_count", 12}}, false, false, false,
       false, false, false, false, true},
      {"won", nullptr, true, true, true, false, false, false, false, false},
      {"never opened", nullptr, false, true, true, true, true, true, true, false},
      {"a count as text", {{"ravens_count", "0"}, {"bats_count", 6}, {"obj", eng::Json::object()}, {"obj_count", "12"}},
       false, true, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRoom r;
    // The record has to be in place before the level loads, as the room takes its look from it
    // then. Writing it after Enter would test an untouched room.
    r.before_load = [&] {
      r.Progress()["win_reaperho"] = {{"done", c.won ? 1 : 0}, {"start", 1}};
      if (!c.state.is_null()) r.Progress()["win_reaperho"]["state"] = c.state;
    };
    r.Enter(kRoom, "opn_reaperho", {}, {});
    // Existing is not enough: an object can be there at alpha 0, as the lantern's end picture is
    // before the twelfth item.
    auto shown = [](const char* o) { return eng::Exists(o) && eng::O(o).visible() && eng::O(o).alpha() > 0; };
    EXPECT_EQ(shown("spr_atchapel_birds"), c.birds);
    EXPECT_EQ(shown("spr_atchapel_bats"), c.bats);
    EXPECT_EQ(shown("spr_atchapel_aaa"), c.aaa && !c.won);
    EXPECT_EQ(shown("spr_atchapel_bbb"), c.bbb && !c.won);
    EXPECT_EQ(shown("spr_atchapel_ccc"), c.ccc && !c.won);
    EXPECT_EQ(eng::Exists("spr_atchapel_hand"), c.hand);
    EXPECT_EQ(shown("spr_atchapel_sinisterlantern_tr_end"), c.lantern_end);
    EXPECT_EQ(shown("spr_atchapel_hand_open"), c.won || c.lantern_end);
  }
}

// A count past what the scene writes reads as no count, however it would
// wrap: the room keeps the scene's items and the scene opens from it.
TEST(Atchapel, ACountOutOfRangeMirrorsNothingAndTheSceneStillOpens) {
  const eng::Json fresh = {{"ravens_count", 6}, {"bats_count", 6}, {"obj", eng::Json::object()}, {"obj_count", 0}};
  // Chosen for what a careless conversion would make of them. 4294967308 is 2^32 + 12 and would
  // wrap to 12, everything found; 2^32 and -2^32 would wrap to 0, the birds or bats gone; 12.5
  // would be cut to 12. 1e308 fits no integer type, and the last two would turn into small
  // negative numbers in 32 bits.
  const std::pair<const char*, eng::Json> cases[] = {
      {"obj_count", 4294967308LL},        {"obj_count", 1e308},          {"obj_count", 12.5},
      {"ravens_count", 4294967296LL},     {"bats_count", -4294967296LL}, {"ravens_count", 9223372036854775800LL},
      {"bats_count", 18446744073709551615ULL}};
  for (const auto& [key, bad] : cases) {
    SCOPED_TRACE(std::string(key) + " " + bad.dump());
    StoryRoom r;
    r.before_load = [&] {
      r.Progress()["win_reaperho"] = {{"done", 0}, {"start", 1}, {"state", fresh}};
      // Only one field of an otherwise fresh state is spoilt, so a failure points to that field.
      r.Progress()["win_reaperho"]["state"][key] = bad;
    };
    r.Enter(kRoom, "opn_reaperho", {}, {});
    EXPECT_FALSE(r.Lines("script error"));
    EXPECT_TRUE(eng::Exists("spr_atchapel_birds"));
    EXPECT_TRUE(eng::Exists("spr_atchapel_bats"));
    EXPECT_TRUE(eng::Exists("obj_atchapel_hoitems"));
    EXPECT_TRUE(eng::Exists("spr_atchapel_hand"));
    EXPECT_EQ(eng::O("spr_atchapel_sinisterlantern_tr_end").alpha(), 0);
    EXPECT_EQ(r.Progress()["win_reaperho"]["state"][key], bad) << "the record is left as it was";
    // The gate is pressed for real, since the scene reads the same spoilt record and has to open
    // from it too.
    EXPECT_EQ(qvtest::PressOn(r.engine(), kHoGate), kHoGate);
    EXPECT_EQ(r.Shown(), "ho_reaperho");
    EXPECT_FALSE(r.Locked());
  }
}

TEST(Atchapel, TheDoorAndTheAxeHoldTheirLocksUntilTheirLastLookAndTheExitsPulse) {
  StoryRoom r;
  r.Enter(kRoom, "clk_bat", {}, {"use_axe_thickets", "use_axe_spinythickets"});
  r.OpenZoom("gzz_atchapel_doortochapel");
  r.Tap("gfx_doortochapel_clk_bat_zone");
  r->Advance(1.0);  // the bat's sequence
  r.Settle(0);
  const Held door = UntilFree(r);
  // Of the 1.01 s, 0.51 is the pause, which leaves about half a second for the close and the fade.
  // A lock let go at the pause's end would fall well short of the tolerance of 0.06.
  EXPECT_NEAR(door.locked, 1.01, 0.06) << "the close, 0.51 s and the door's fade";
  EXPECT_TRUE(r.Done("clk_bat"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_TRUE(r.On("grm_atchapel_chapel"));
  EXPECT_EQ(eng::O("spr_atchapel_open_door").alpha(), 1);
  EXPECT_FALSE(eng::O("gzz_atchapel_doortochapel").visible());

  StoryRoom::Give("inv_axe");
  r.OpenZoom("gzz_atchapel_thickets");
  // The spy is set before the drag, so a flash that came too early would be counted as well and
  // break the count of one.
  svtest::Spy port("port", {"GrmEventLightOn"});
  r.DragOn("inv_axe", "gfx_thickets_axe_thickets_zone", false);
  r->Advance(1.0);  // the axe's sequence
  const Held axe = UntilFree(r);
  // A tenth of a second longer than the door, because the exit's flash takes the place of the
  // door's fade.
  EXPECT_NEAR(axe.locked, 1.11, 0.06) << "the close, 0.51 s and the exit's flash";
  EXPECT_TRUE(r.Done("use_axe_thickets"));
  EXPECT_TRUE(r.On("grm_atchapel_grievingangel"));
  EXPECT_EQ(port.count("GrmEventLightOn(grm_atchapel_grievingangel_focus)"), 1u);
  EXPECT_FALSE(eng::Exists("spr_atchapel_bush"));
  EXPECT_TRUE(r.InBar("inv_axe")) << "its use in the forest glade is still to come";
}

TEST(Atchapel, TheAxeLeavesOnlyWithItsLastUse) {
  StoryRoom r;
  // The spiny thickets' use stands in the third list here, while the test before has it in the
  // fourth. That makes this use the axe's last one, so it must leave the bar.
  r.Enter(kRoom, "use_axe_thickets", {"use_axe_spinythickets"});
  StoryRoom::Give("inv_axe");
  r.OpenZoom("gzz_atchapel_thickets");
  r.DragOn("inv_axe", "gfx_thickets_axe_thickets_zone");
  EXPECT_TRUE(r.Done("use_axe_thickets"));
  EXPECT_FALSE(r.InBar("inv_axe"));
}

TEST(Atchapel, TheNettleBringsTheFireflyAndTheHornPartWithoutItsEndEvent) {
  StoryRoom r;
  r.Enter(kRoom, "use_nettle", {}, {"get_horn1"});
  ASSERT_TRUE(r.InBar("inv_nettle"));
  svtest::Spy calls("interface", {"InventoryItemAdd"});
  r.OpenZoom("gzz_atchapel_thickets");
  std::vector<std::string> order;
  // Listens for the event itself. The checks on the records could not tell whether it had been
  // sent, as they pass either way.
  game::cmn().AddSubscriber("use_nettle_end", [&order] { order.push_back("use_nettle_end"); }, "instant");
  r.DragOn("inv_nettle", "gfx_thickets_nettle_zone");
  EXPECT_TRUE(r.Done("use_nettle"));
  EXPECT_TRUE(r.Done("get_firefly"));
  EXPECT_TRUE(order.empty()) << "no \"use_nettle_end\"";
  EXPECT_TRUE(r.InBar("inv_firefly"));
  EXPECT_FALSE(r.InBar("inv_nettle"));
  EXPECT_TRUE(r.On("spr_thickets_horn2"));
  EXPECT_TRUE(r.On("gfx_thickets_horn2"));
  EXPECT_FALSE(eng::Exists("anm_atchapel_anm_firefly_static"));
  EXPECT_FALSE(r.Locked());
  // Taken with the zoom-in open, so the reloaded room has to open it again before the two looks
  // are compared; otherwise its contents could differ for that reason alone.
  const auto live = Look();
  r.Reload();
  r.OpenZoom("gzz_atchapel_thickets");
  ExpectSameLook(live, Look());
  EXPECT_TRUE(r.InBar("inv_firefly"));
  EXPECT_FALSE(r.InBar("inv_nettle"));

  // One horn part: it waits in the bar and cannot be dragged, also after a
  // reload; the idle axe plays under the lock.
  r.Press("gfx_thickets_horn2");
  EXPECT_TRUE(r.Done("get_horn2"));
  EXPECT_TRUE(r.InBar("inv_horn"));
  EXPECT_FALSE(eng::O("inv_horn").drag());
  EXPECT_TRUE(r.On("gfx_thickets_axe_thickets_zone"));
  r.Reload();
  EXPECT_TRUE(r.InBar("inv_horn"));
  EXPECT_FALSE(eng::O("inv_horn").drag());
}

TEST(Atchapel, TheUnicornIsTakenLikeAClickAndTheDoorChainReloadsAsPlayed) {
  StoryRoom r;
  r.Enter(kRoom, "clk_firstclickdoortochapel", {"get_bat"}, {"use_goldunicorn"});
  StoryRoom::Give("inv_bat");
  // In place before the zoom-in opens, because the remark comes with the opening and not with a
  // later click.
  svtest::Spy bbt("interface", {"BBTShow"});
  r.OpenZoom("gzz_atchapel_doortochapel");
  EXPECT_TRUE(r.Done("clk_firstclickdoortochapel")) << "the first look runs as the zoom-in opens";
  EXPECT_EQ(r.Zoom(), "zz_doortochapel") << "and it stays open";
  EXPECT_EQ(bbt.count("BBTShow(bbt_doortochapel_firstclick, {})"), 1u);
  r.Tap("gfx_doortochapel_goldunicorn");
  // Checked right after the tap with no time passed, so the lock must be set by the click itself
  // and not by a later stage.
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.Done("get_goldunicorn"));
  EXPECT_TRUE(r.InBar("inv_goldunicorn"));
  // The bat's zone opens only now that the unicorn is taken, and the use and click that follow
  // depend on it.
  EXPECT_TRUE(r.On("gfx_doortochapel_bat_zone"));
  r.DragOn("inv_bat", "gfx_doortochapel_bat_zone");
  EXPECT_TRUE(r.Done("use_bat"));
  r.Press("gfx_doortochapel_clk_bat_zone");
  EXPECT_TRUE(r.Done("clk_bat"));
  const auto live = Look();
  r.Reload();
  ExpectSameLook(live, Look());
  EXPECT_TRUE(r.InBar("inv_goldunicorn")) << "the logic handler gives it back";
}

}  // namespace

// The phone's back key inside the axe's last flash frees the input; the
// axe's end, held while the door's zoom-in is open, comes during the bat's
// last stages and leaves the bat's lock on, and both steps complete.
TEST(Atchapel, TheAxesLateEndAfterTheBackKeyLeavesTheBatsLockOn) {
  StoryRoom r("level", "std", "android");
  r.Enter(kRoom, "clk_bat", {}, {"use_axe_thickets", "use_axe_spinythickets"});
  StoryRoom::Give("inv_axe");
  r.OpenZoom("gzz_atchapel_thickets");
  r.DragOn("inv_axe", "gfx_thickets_axe_thickets_zone", false);
  // The use is marked done before its step has ended: the zoom-in is shut, but the pause and the
  // exit's flash are still to come, which is the moment this test needs.
  ASSERT_TRUE(Until(r, [&] { return r.Zoom().empty() && r.Done("use_axe_thickets"); }, 5));
  // 0.6 s goes past the pause of 0.51 s and lands in the flash, where the lock is still on.
  r->Advance(0.6);  // into the exit's flash
  ASSERT_TRUE(r.Locked());
  r->input().Back();
  // and back to the game from the menu it opened
  r.TapWhenOffered("dialog_options_button_right", 2);
  ASSERT_TRUE(Until(r, [&] { return qvtest::Takes(r.engine(), "gzz_atchapel_doortochapel"); }, 2));
  ASSERT_FALSE(r.Locked()) << "the back key frees the input";
  r.Tap("gzz_atchapel_doortochapel");
  ASSERT_TRUE(Until(r, [&] { return qvtest::Takes(r.engine(), "gfx_doortochapel_clk_bat_zone"); }, 2));
  r.Tap("gfx_doortochapel_clk_bat_zone");
  // A short step lets the bat's click start its chain, so that Running is true before the loop
  // begins.
  r->Advance(0.05);
  game::kit::RoomKit& kit = r->modules().Find<game::RmAtchapel>(kRoom)->kit();
  ASSERT_TRUE(kit.Running("clk_bat"));
  bool free_early = false;
  // Looks at the lock every 0.05 s while the bat's step runs. If the axe's late end simply
  // switched the lock off, one of these samples would find the input free. The limit of 5 s keeps
  // a step that never ends from hanging the test.
  for (double t = 0; t < 5 && kit.Running("clk_bat"); t += 0.05) {
    free_early |= !r.Locked();
    r->Advance(0.05);
  }
  EXPECT_FALSE(free_early) << "the bat's step holds the input to its end";
  r.Settle();
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.Done("clk_bat"));
  // The axe's step must finish too, and not stay held for good, or its exit would never be
  // complete.
  EXPECT_FALSE(kit.Running("use_axe_thickets")) << "the axe's use ended";
  EXPECT_TRUE(r.On("grm_atchapel_grievingangel"));
}
