// The bonus chapter's first floor on the real chapter: milena's two talks
// and her lightning, the fire amulet on the blockage and in its place, the
// barrier's fall, the skulls, unicorn and wall zoom-ins and the globe game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/levels/levelext/rm_firstfloorext/rm_firstfloorext.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;
using rmtest::Remarks;
using rmtest::Visible;

constexpr const char* kRoom = "rm_firstfloorext";
const char* const kGates[] = {"gzz_firstfloorext_globeext", "gzz_firstfloorext_skullszzext",
                              "gzz_firstfloorext_unicornext", "gzz_firstfloorext_wallext"};

game::RmFirstfloorext& Room() { return *dynamic_cast<game::RmFirstfloorext*>(eng::Mod(kRoom)); }

// Reads a talk to its end, or skips it at phrase `skip_at` (0: never).
// The clock stops at the last click.
void PlayTalk(BonusRoom& r, int phrases, int skip_at) {
  for (int n = 1; n < phrases; ++n) {
    if (n > 1) r->Advance(1);
    if (n == skip_at) {
      r.Click("obj_int_dialog_character_skip");
      return;
    }
    r.Click("obj_int_dialog_character_input");
  }
}

TEST(FirstFloor, TheFirstTalkGivesTheBaseOnceAndOpensTheFourGatesHoweverItEnds) {
  for (int skip_at : {0, 2}) {
    SCOPED_TRACE("skip at " + std::to_string(skip_at));
    BonusRoom r;
    r.Enter(kRoom, "opn_firstfloorext", {}, {}, false);
    r->Advance(0.1);
    svtest::Spy bbt("interface", {"BBTShow"});
    r.Settle();
    EXPECT_TRUE(r.Done("opn_firstfloorext"));
    EXPECT_EQ(Remarks(bbt, "bbt_opn_firstfloorext"), 1u);
    for (const char* g : kGates) EXPECT_FALSE(r.On(g)) << g;
    r.Tap("gfx_firstfloorext_dlg_firstfloorext_milenaext1_zone");
    r->Advance(1);
    PlayTalk(r, 5, skip_at);
    r.Settle();
    EXPECT_EQ(r.Count("inv_medalionbaseext"), 1);
    EXPECT_FALSE(eng::O("inv_medalionbaseext").drag()) << "opened from the bar, never dragged";
    EXPECT_TRUE(r.Done("get_medalionbaseext"));
    EXPECT_TRUE(r.Done("dlg_firstfloorext_milenaext1"));
    EXPECT_EQ(Remarks(bbt, "bbt_after_milenaext1"), 1u);
    EXPECT_FALSE(r.Locked());
    for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
    r.Reload();
    EXPECT_EQ(r.Count("inv_medalionbaseext"), 1);
    for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
    EXPECT_FALSE(eng::Exists("gfx_firstfloorext_dlg_firstfloorext_milenaext1_zone"));
    EXPECT_EQ(r.OpenView("inv_medalionbaseext"), "inv_complex_medalionbaseext");
  }
}

// The medallion leads into the second talk; its lightning follows 0.8 s
// after the talk without a lock, and the amulet dropped on the blockage in
// that wait gets only the wrong-use answer.
TEST(FirstFloor, TheMedallionsTalkEndsInTheLightningAndTheAmuletMeanwhileIsRefusedPlainly) {
  for (int skip_at : {0, 1}) {
    SCOPED_TRACE("skip at " + std::to_string(skip_at));
    BonusRoom r;
    r.Enter(kRoom, "use_medalionext");
    r.Give("inv_medalionext");
    r.Give("inv_fireamuletext");
    r.Settle();
    r.DragOn("inv_medalionext", "gfx_firstfloorext_medalionext_zone", false);
    r->Advance(2.5);
    EXPECT_FALSE(r.Done("use_medalionext")) << "the talk marks the medallion";
    EXPECT_FALSE(r.InBar("inv_medalionext"));
    PlayTalk(r, 5, skip_at);
    r->Advance(0.4);
    ASSERT_TRUE(eng::Exists("anm_firstfloorext_anm_block")) << "the lightning waits 0.8 s";
    EXPECT_FALSE(r.Locked()) << "no lock in the wait";
    svtest::Spy bbt("interface", {"BBTShow"});
    r.DragOn("inv_fireamuletext", "obj_firstfloorext_block", false);
    EXPECT_TRUE(Visible("inv_fireamuletext")) << "only the wrong-use answer";
    EXPECT_TRUE(Visible("anm_firstfloorext_anm_static_port"));
    EXPECT_EQ(Remarks(bbt, "bbt_wrong_firemaulet_block"), 0u);
    r.Settle();
    EXPECT_FALSE(eng::Exists("anm_firstfloorext_anm_block"));
    EXPECT_FALSE(eng::Exists("obj_firstfloorext_block"));
    EXPECT_TRUE(Visible("anm_firstfloorext_anm_static_port")) << "the amulet's place stays";
    EXPECT_TRUE(r.On("gfx_firstfloorext_fireamuletext_firstfloorext_zone"));
    for (const char* ev : {"get_silvermedalext", "use_medalionext", "dlg_firstfloorext_milenaext2"})
      EXPECT_TRUE(r.Done(ev)) << ev;
    EXPECT_EQ(r.Count("inv_silvermedalext"), 1);
    EXPECT_EQ(Remarks(bbt, "bbt_after_milenaext2"), 1u);
    EXPECT_TRUE(Visible("anm_firstfloorext_anm_static_milena2_am"));
    EXPECT_FALSE(r.Locked());
  }
}

// The amulet on the blockage before the second talk: the blockage throws it
// back; in a zoom-in the drop is a plain wrong use.
TEST(FirstFloor, TheAmuletOnTheBlockageFailsWithItsAnimationOutsideAZoomIn) {
  BonusRoom r;
  r.Enter(kRoom, "use_appleext");
  r.Give("inv_fireamuletext");
  r.Settle();
  svtest::Spy bbt("interface", {"BBTShow"});
  r.DragOn("inv_fireamuletext", "obj_firstfloorext_block", false);
  r->Advance(0.2);
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(Visible("anm_firstfloorext_anm_static_port"));
  EXPECT_FALSE(Visible("inv_fireamuletext"));
  EXPECT_EQ(eng::O("anm_firstfloorext_anm_block").seq(), "az_fiarmg_notdoes");
  r.Settle();
  EXPECT_TRUE(Visible("anm_firstfloorext_anm_static_port"));
  EXPECT_TRUE(r.InBar("inv_fireamuletext"));
  EXPECT_EQ(eng::O("anm_firstfloorext_anm_block").seq(), "idle_blockage");
  EXPECT_EQ(Remarks(bbt, "bbt_wrong_firemaulet_block"), 1u);
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(r.Done("use_fireamuletext_firstfloorext"));

  r.OpenZoom("gzz_firstfloorext_wallext");
  bbt.clear();
  eng::Call(kRoom, "wrong_fireamulet");
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(eng::O("anm_firstfloorext_anm_block").seq(), "idle_blockage");
  EXPECT_EQ(Remarks(bbt, "bbt_wrong_firemaulet_block"), 0u);
  EXPECT_TRUE(std::any_of(bbt.calls().begin(), bbt.calls().end(),
                          [](const std::string& c) { return c.rfind("BBTShow(bbt_wrongapply_", 0) == 0; }));
}

// The amulet set in its place leaves the bar for good here and enters the
// game; the game's win brings the barrier down once, at the next entry.
TEST(FirstFloor, TheAmuletEntersTheGameAndItsWinOpensTheHallAfterOneFall) {
  BonusRoom r;
  r.Enter(kRoom, "use_fireamuletext_firstfloorext");
  r.Give("inv_fireamuletext");
  r.Settle();
  r.DragOn("inv_fireamuletext", "gfx_firstfloorext_fireamuletext_firstfloorext_zone");
  EXPECT_TRUE(r.Done("use_fireamuletext_firstfloorext"));
  EXPECT_FALSE(r.InBar("inv_fireamuletext")) << "out, although the fountain still needs it";
  EXPECT_EQ(r.Shown(), "mg_magicext");

  // The game won: its own handler gives the amulet back.
  r.Progress()["win_magicext"] = {{"done", 1}, {"start", 1}};
  r.Progress()["common"]["currentroom"] = kRoom;
  r.Reload(false);
  r->Advance(0.1);
  svtest::Spy falls("common_impl", {"SoundSfx"});
  r->Advance(1.2);
  EXPECT_EQ(eng::O("anm_firstfloorext_anm_az_fiarmg").seq(), "use_fiarmg");
  EXPECT_TRUE(eng::O("anm_firstfloorext_anm_az_fiarmg").playing()) << "it falls after the fade-in";
  r.Settle();
  EXPECT_TRUE(r.Done("clk_barrierdownext"));
  EXPECT_TRUE(r.On("grm_firstfloorext_relicshallext"));
  EXPECT_TRUE(eng::O("grm_firstfloorext_relicshallext_focus").animating(eng::Prop::Alpha)) << "its glow pulses";
  EXPECT_TRUE(r.InBar("inv_fireamuletext"));
  EXPECT_TRUE(Visible("inv_fireamuletext_back") && Visible("inv_fireamuletext_back2"));
  EXPECT_FALSE(r.On("gmg_firstfloorext_magicext"));
  EXPECT_EQ(falls.count("SoundSfx(aud_clk_barrierdownext)"), 1u);
  falls.clear();
  r.Reload();
  EXPECT_FALSE(eng::O("anm_firstfloorext_anm_az_fiarmg").playing());
  EXPECT_EQ(falls.count("SoundSfx(aud_clk_barrierdownext)"), 0u) << "a fallen barrier does not fall again";
  EXPECT_TRUE(r.On("grm_firstfloorext_relicshallext"));
  EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_firstfloorext_relicshallext"), "grm_firstfloorext_relicshallext");
}

// The skulls' three uses in every order: the scene's gate comes with the
// third only; the zoom-in closes with its fourth event.
TEST(FirstFloor, TheSkullsGateComesWithTheThirdUseInAnyOrder) {
  std::array<const char*, 3> items = {"crystalskullext", "skullcrownext", "knobext"};
  std::sort(items.begin(), items.end());
  do {
    SCOPED_TRACE(std::string(items[0]) + " " + items[1] + " " + items[2]);
    BonusRoom r;
    r.Enter(kRoom, "get_ballerinaext", {"get_ballerinaext", "get_knobext1", "get_knobext2"},
            {"use_crystalskullext", "use_skullcrownext", "use_knobext", "win_magicskullsext", "opn_magicskullsext"});
    for (const char* i : items) r.Give(std::string("inv_") + i);
    r.Settle();
    r.OpenZoom("gzz_firstfloorext_skullszzext");
    for (size_t k = 0; k < items.size(); ++k) {
      EXPECT_FALSE(r.On("gho_firstfloorext_magicskullsext")) << "before use " << k + 1;
      // The knob goes to its second zone: the same use.
      const std::string zone = std::string(items[k]) == "knobext" ? "gfx_skullszzext_knobext_zone_dop"
                                                                 : std::string("gfx_skullszzext_") + items[k] + "_zone";
      r.DragOn(std::string("inv_") + items[k], zone);
      EXPECT_TRUE(r.Done(std::string("use_") + items[k]));
      EXPECT_FALSE(r.InBar(std::string("inv_") + items[k]));
    }
    EXPECT_TRUE(r.On("gho_firstfloorext_magicskullsext"));
    EXPECT_EQ(r.Zoom(), "") << "the last of its four events closes it";
    EXPECT_FALSE(r.On("gzz_firstfloorext_skullszzext"));
    EXPECT_EQ(eng::O("anm_skullszzext_anm_use_knob").seq(), "use_knob");
    r.Reload();
    EXPECT_TRUE(r.On("gho_firstfloorext_magicskullsext"));
    EXPECT_FALSE(r.On("gzz_firstfloorext_skullszzext"));
  } while (std::next_permutation(items.begin(), items.end()));
}

TEST(FirstFloor, AKnobWithOneHalfCannotBeDragged) {
  BonusRoom r;
  r.Enter(kRoom, "get_knobext1", {}, {"get_knobext1", "get_knobext2"});
  r.OpenZoom("gzz_firstfloorext_globeext");
  r.Press("gfx_globeext_knobext1");
  EXPECT_TRUE(r.InBar("inv_knobext"));
  EXPECT_FALSE(eng::O("inv_knobext").drag()) << "half a knob";
  EXPECT_FALSE(eng::Exists("spr_firstfloorext_knob"));
}

// The wings: the horse first, the zoom-in stays open and the brush's zone
// opens. The brush: the mane and the arrow fly in by themselves, and the
// zoom-in closes only when the medal and the heather are taken too.
TEST(FirstFloor, TheUnicornsWingsAndBrushGiveTheirPartsAndCloseOnlyWhenAllIsTaken) {
  for (bool taken_before : {false, true}) {
    SCOPED_TRACE(taken_before ? "medal and heather taken before the brush" : "brush first");
    BonusRoom r;
    r.Enter(kRoom, "get_medalionwingsext", {"get_unicornhornext", "get_brushext"},
            {"get_medalionwingsext", "use_unicornhornext", "get_goldenmedalext", "get_heatherext", "use_brushext",
             "get_maneext", "get_compasarrowext"});
    r.Give("inv_unicornhornext");
    r.Give("inv_brushext");
    r.Settle();
    r.OpenZoom("gzz_firstfloorext_unicornext");
    r.Tap("gfx_unicornext_medalionwingsext");
    r->Advance(0.3);
    EXPECT_TRUE(r.Locked());
    EXPECT_EQ(eng::O("anm_unicornext_anm_get_wings").seq(), "get_wings");
    r.Settle();
    EXPECT_TRUE(r.InBar("inv_medalionwingsext"));
    EXPECT_EQ(r.Zoom(), "zz_unicornext");
    EXPECT_TRUE(r.On("gfx_unicornext_brushext_zone"));
    EXPECT_FALSE(Visible("anm_unicornext_anm_get_wings") && eng::O("anm_unicornext_anm_get_wings").alpha() > 0);

    r.DragOn("inv_unicornhornext", "gfx_unicornext_unicornhornext_zone");
    EXPECT_TRUE(r.On("spr_unicornext_goldenmedalext") && r.On("spr_unicornext_heatherext"));
    if (taken_before) {
      r.Press("gfx_unicornext_goldenmedalext");
      r.Press("gfx_unicornext_heatherext");
    }
    r.DragOn("inv_brushext", "gfx_unicornext_brushext_zone", false);
    bool mane_scaled = false, arrow_scaled = false;
    for (int i = 0; i < 200 && !r.Done("use_brushext"); ++i) {
      if (eng::Exists("spr_unicornext_maneext") && std::abs(eng::O("spr_unicornext_maneext").scale_x() - 0.56) < 1e-9)
        mane_scaled = true;
      if (eng::Exists("spr_unicornext_compasarrowext") &&
          std::abs(eng::O("spr_unicornext_compasarrowext").scale_x() - 0.45) < 1e-9)
        arrow_scaled = true;
      r->Advance(0.05);
    }
    r.Settle();
    EXPECT_TRUE(mane_scaled && arrow_scaled) << "posed before their flights";
    EXPECT_TRUE(r.Done("get_maneext") && r.Done("get_compasarrowext"));
    EXPECT_TRUE(r.InBar("inv_maneext") && r.InBar("inv_compasarrowext"));
    EXPECT_EQ(r.Zoom(), taken_before ? "" : "zz_unicornext");
    if (!taken_before) {
      r.Press("gfx_unicornext_goldenmedalext");
      r.Press("gfx_unicornext_heatherext");
      EXPECT_EQ(r.Zoom(), "") << "the last pick-up closes it";
    }
    EXPECT_FALSE(r.On("gzz_firstfloorext_unicornext"));
    r.Reload();
    EXPECT_FALSE(eng::Exists("anm_unicornext_anm_get_wings"));
    EXPECT_FALSE(r.On("gzz_firstfloorext_unicornext"));
    EXPECT_FALSE(eng::Exists("spr_firstfloorext_shmane_tr"));
  }
}

// The awl flies from beside the wall's marker; the details open the wall,
// whose key and pollen close the zoom-in once both are taken.
TEST(FirstFloor, TheWallsAwlFliesFromBesideItsMarkerAndTheDetailsOpenTheWall) {
  BonusRoom r;
  r.Enter(kRoom, "get_awlext", {"get_detailsext"}, {"get_awlext", "use_detailsext", "get_balconykeyext", "get_pollenext"});
  r.Give("inv_detailsext");
  r.Settle();
  r.OpenZoom("gzz_firstfloorext_wallext");
  const eng::Point2 mark = eng::O("obj_wallext_awlext").pos_in(eng::O("zz_wallext"));
  r.Tap("gfx_wallext_awlext");
  bool placed = false;
  for (int i = 0; i < 100 && !r.Done("get_awlext"); ++i) r->Advance(0.02);
  if (eng::Exists("spr_wallext_awlext")) {
    const eng::Point2 at = eng::O("spr_wallext_awlext").pos_in(eng::O("zz_wallext"));
    placed = std::abs(at.x - mark.x - 37) < 2 && std::abs(at.y - mark.y + 51) < 2;
  }
  EXPECT_TRUE(placed) << "the flight starts at the marker plus (37, -51)";
  r.Settle();
  EXPECT_TRUE(r.InBar("inv_awlext"));
  EXPECT_EQ(r.Zoom(), "zz_wallext");
  EXPECT_TRUE(r.On("gfx_wallext_detailsext_zone"));
  r.DragOn("inv_detailsext", "gfx_wallext_detailsext_zone");
  EXPECT_EQ(eng::O("anm_wallext_anm").seq(), "open_wall");
  EXPECT_TRUE(r.On("spr_wallext_balconykeyext") && r.On("spr_wallext_pollenext"));
  EXPECT_NEAR(eng::O("fx_wallext_fx_inv_pollenext").alpha(), 1, 1e-9);
  r.Press("gfx_wallext_pollenext");
  EXPECT_EQ(r.Zoom(), "zz_wallext");
  r.Press("gfx_wallext_balconykeyext");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(r.On("gzz_firstfloorext_wallext"));
  r.Reload();
  EXPECT_EQ(eng::O("anm_wallext_anm").seq(), "open_wall");
  EXPECT_FALSE(eng::Exists("spr_firstfloorext_wallpart1"));
  EXPECT_TRUE(r.InBar("inv_balconykeyext") && r.InBar("inv_pollenext"));
}

// --- the globe ---

struct Globe : BonusRoom {
  // The globe opened with the compass already placed.
  void Open(const eng::Json& state = nullptr) {
    before_load = [this, state] {
      if (!state.is_null()) Progress()["win_globeext"]["state"] = state;
    };
    Enter(kRoom, "win_globeext", {}, {"win_globeext", "get_tearsext", "use_potionamuletext", "get_waterstoneext",
                                      "get_featherext"});
    OpenZoom("gzz_firstfloorext_globeext");
  }
  eng::Json& Saved() { return Progress()["win_globeext"]["state"]; }
  // A press on the key's shown sprite, then a drag to the target's middle.
  void DropOn(const std::string& key, const std::string& target, bool settle = true) {
    const std::string from =
        Visible("spr_globeext_" + key + "_open") && eng::O("spr_globeext_" + key + "_open").input()
            ? "spr_globeext_" + key + "_open"
            : "spr_globeext_" + key + "_hide";
    ASSERT_TRUE(qvtest::Takes(engine(), from)) << from;
    const eng::Point2 at = qvtest::MiddleOf(engine(), from), to = qvtest::MiddleOf(engine(), target);
    eng::Input& in = engine().input();
    in.MoveTo(at);
    in.Down(at);
    for (int k = 1; k <= 10; ++k) {
      in.Move({at.x + (to.x - at.x) * k / 10, at.y + (to.y - at.y) * k / 10});
      engine().Frame();
    }
    in.Release(to);
    if (settle) Settle();
  }
  std::string Status(const std::string& key) { return Saved()["status"][key].get<std::string>(); }
};

eng::Json State(int count, const std::map<std::string, std::string>& status) {
  eng::Json st = eng::Json::object();
  for (const char* k : game::kGlobeKeys) st[k] = status.count(k) ? status.at(k) : "hide";
  return {{"count", count}, {"status", st}};
}

TEST(Globe, WrongDropsFlyBackAndSaveAtOnceRightOnesLandUnderTheLockAndSaveOnLanding) {
  Globe r;
  r.Open();
  EXPECT_EQ(r.Saved()["count"], 6) << "the start state is saved when built";
  EXPECT_TRUE(Visible("spr_globeext_task_panel"));
  // Onto another object's zone: wrong, no lock, "open" saved at once.
  r.DropOn("aaa", "obj_globeext_bbb_zone", false);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(r.Status("aaa"), "open");
  EXPECT_TRUE(Room().globe()->flying_back("aaa"));
  r.Settle();
  EXPECT_TRUE(r.On("spr_globeext_aaa_open"));
  EXPECT_NEAR(eng::O("spr_globeext_aaa_open").alpha(), 1, 1e-9);
  // From the open place onto nothing: back to the same open place.
  const eng::Point2 open_at = eng::O("spr_globeext_aaa_open").pos_in(eng::O("anm_globeext_anm_miniho"));
  r.DropOn("aaa", "spr_globeext_fff_hide");
  EXPECT_EQ(r.Status("aaa"), "open");
  const eng::Point2 back = eng::O("spr_globeext_aaa_drag").pos_in(eng::O("anm_globeext_anm_miniho"));
  EXPECT_NEAR(back.x, open_at.x, 1e-6);
  EXPECT_NEAR(back.y, open_at.y, 1e-6);
  EXPECT_TRUE(r.On("spr_globeext_aaa_open"));
  EXPECT_TRUE(r.On("spr_globeext_fff_hide")) << "the object it fell on is left alone";
  // From the open place onto its own zone: right.
  r.DropOn("aaa", "obj_globeext_aaa_zone", false);
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(r.Status("aaa"), "open") << "saved only on landing";
  r->Advance(0.45);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(r.Status("aaa"), "win");
  EXPECT_EQ(r.Saved()["count"], 5);
  EXPECT_TRUE(Visible("spr_globeext_aaa_win"));
  // A hidden one straight home.
  r.DropOn("bbb", "obj_globeext_bbb_zone");
  EXPECT_EQ(r.Saved()["count"], 4);
  EXPECT_NE(eng::O("txt_globeext_task").shown().find("4"), std::string::npos);
  // Two placed survive a reload.
  r.Reload();
  r.OpenZoom("gzz_firstfloorext_globeext");
  EXPECT_TRUE(Visible("spr_globeext_aaa_win") && Visible("spr_globeext_bbb_win"));
  EXPECT_TRUE(r.On("spr_globeext_ccc_hide"));
  EXPECT_NE(eng::O("txt_globeext_task").shown().find("4"), std::string::npos);
}

// The compass may go on before the knob is taken: it is marked as its
// sequence ends, the panel then fades in under the lock, and the knob above
// the opened globe is still taken at its middle, at both widths.
TEST(Globe, TheCompassIsMarkedAsItEndsAndTheKnobIsTakenAfterIt) {
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    Globe r;
    r.Enter(kRoom, "get_knobext1");
    r->display().app_w = w;
    eng::Send(eng::msg::kTextureUpdate);
    r.Settle();
    r.OpenZoom("gzz_firstfloorext_globeext");
    BonusRoom::Give("inv_compasext");
    r.DragOn("inv_compasext", "gfx_globeext_compasext_zone", false);
    ASSERT_TRUE(rmtest::Until(r, [&r] { return r.Done("use_compasext"); }, 5));
    EXPECT_TRUE(r.Locked()) << "until the panel is in";
    EXPECT_LT(eng::O("spr_globeext_task_panel").alpha(), 1);
    r.Settle();
    EXPECT_FALSE(r.Locked());
    EXPECT_NEAR(eng::O("spr_globeext_task_panel").alpha(), 1, 1e-9);
    r.Press("gfx_globeext_knobext1");
    EXPECT_TRUE(r.Done("get_knobext1"));
    EXPECT_EQ(r.Zoom(), "zz_globeext");
  }
}

TEST(Globe, TheSixthDropWinsOnceAndShowsTheTears) {
  Globe r;
  r.Open(State(1, {{"aaa", "win"}, {"bbb", "win"}, {"ccc", "win"}, {"ddd", "win"}, {"eee", "win"}, {"fff", "open"}}));
  r.DropOn("fff", "obj_globeext_fff_zone", false);
  r->Advance(0.45);
  EXPECT_TRUE(r.Locked()) << "the win holds the lock";
  EXPECT_FALSE(r.Done("win_globeext"));
  r->Advance(1);
  r.Settle();
  EXPECT_TRUE(r.Done("win_globeext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.On("spr_globeext_tearsext"));
  EXPECT_FALSE(eng::Exists("spr_globeext_miniho_miniglobe_tr"));
  EXPECT_EQ(r.Saved()["count"], 6);
  for (const char* k : game::kGlobeKeys) EXPECT_EQ(r.Status(k), "win") << k;
  // The bot's win afterwards does nothing.
  eng::Call(kRoom, "win_globeext");
  EXPECT_FALSE(r.Locked());
  r.CloseZoom();
  r.Reload();
  r.OpenZoom("gzz_firstfloorext_globeext");
  for (const char* k : game::kGlobeKeys) EXPECT_TRUE(Visible(std::string("spr_globeext_") + k + "_win")) << k;
  EXPECT_FALSE(Visible("spr_globeext_task_panel")) << "no panel once won";
}

TEST(Globe, ClosingMidFlyBackLeavesTheObjectOpenAndDraggable) {
  Globe r;
  r.Open();
  r.DropOn("ccc", "obj_globeext_fff_zone", false);
  r->Advance(0.05);
  r.CloseZoom();
  r.OpenZoom("gzz_firstfloorext_globeext");
  EXPECT_NEAR(eng::O("spr_globeext_ccc_open").alpha(), 1, 1e-9);
  EXPECT_TRUE(r.On("spr_globeext_ccc_open"));
  r.DropOn("ccc", "obj_globeext_ccc_zone");
  EXPECT_EQ(r.Status("ccc"), "win");
}

// Saved states: a damaged one gives the start state, a count of 0 unwon
// (or all placed unwon) one object back in the open; the hint points at the
// first object not placed.
TEST(Globe, SavedStatesAreCheckedRepairedAndHinted) {
  struct Case {
    const char* name;
    eng::Json state;
    int count;
    const char* aaa;
    bool traced;
  };
  const Case cases[] = {
      {"damaged count", State(7, {}), 6, "hide", true},
      {"unknown status", State(3, {{"bbb", "lost"}}), 6, "hide", true},
      {"half count", {{"count", 2.5}, {"status", State(2, {})["status"]}}, 6, "hide", true},
      {"nothing left unwon", State(0, {{"bbb", "win"}}), 1, "open", false},
      {"all placed unwon", State(2, {{"aaa", "win"}, {"bbb", "win"}, {"ccc", "win"}, {"ddd", "win"},
                                     {"eee", "win"}, {"fff", "win"}}), 1, "open", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globe r;
    r.Open(c.state);
    game::GlobeGame* g = Room().globe();
    ASSERT_TRUE(g && g->built());
    EXPECT_EQ(g->state.count, c.count);
    EXPECT_EQ(g->state.status["aaa"], c.aaa);
    EXPECT_EQ(r.Lines("is damaged"), c.traced);
  }
  // The hint reads the board as it plays: the repaired one too.
  const struct {
    eng::Json state;
    const char* sprite;
    const char* zone;
  } hints[] = {{State(5, {{"aaa", "win"}}), "spr_globeext_bbb_hide", "obj_globeext_bbb_zone"},
               {State(0, {{"aaa", "win"}, {"bbb", "win"}, {"ccc", "win"}, {"ddd", "win"}, {"eee", "win"},
                          {"fff", "win"}}),
                "spr_globeext_aaa_open", "obj_globeext_aaa_zone"}};
  for (const auto& c : hints) {
    SCOPED_TRACE(c.sprite);
    Globe r;
    r.Open(c.state);
    svtest::Spy hint("common_impl", {"HintShowAnm"});
    if (const auto& h = game::CommonImpl::Get()->hint.at("win_globeext"); h.customhint) h.customhint();
    EXPECT_EQ(hint.count(std::string("HintShowAnm(") + c.sprite + ")"), 1u);
    EXPECT_EQ(hint.count(std::string("HintShowAnm(") + c.zone + ")"), 1u);
  }
}

// The play bot wins the globe straight after a reload, before the zoom-in
// was opened: the game is built for it; a second call does nothing.
TEST(Globe, TheBotsWinAfterAReloadBuildsTheGameAndRunsOnce) {
  Globe r;
  r.Open(State(4, {{"aaa", "win"}, {"bbb", "win"}}));
  r.CloseZoom();
  r.Reload();
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  eng::Call(kRoom, "win_globeext");
  eng::Call(kRoom, "win_globeext");
  r.Settle();
  EXPECT_TRUE(r.Done("win_globeext"));
  EXPECT_EQ(sfx.count("SoundSfx(aud_opn_plastic2)"), 1u);
  EXPECT_EQ(r.Saved()["count"], 6);
  for (const char* k : game::kGlobeKeys) EXPECT_EQ(r.Status(k), "win") << k;
  EXPECT_FALSE(r.Locked());
}

}  // namespace
