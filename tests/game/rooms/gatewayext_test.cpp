// The bonus chapter's gateway on the real level: the first entry's push,
// the guardian and the fire amulet, the window's shields, the barrel's cat,
// the valve and the fire-hose game it starts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_gatewayext/rm_gatewayext.h"
#include "game/shared/common/hubs.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_gatewayext";
constexpr const char* kCrane = "gzz_gatewayext_craneext";
constexpr const char* kAmuletZone = "gfx_gatewayext_fireamuletext_gatewayext_zone";
constexpr const char* kMedallion = "vid_gatewayext_vid_guardian_medallion";
constexpr const char* kExit = "grm_gatewayext_squareext";

struct Gateway : StoryRoom {
  // The cursor starts away from the fires.
  Gateway() : StoryRoom("levelext", "ext") { engine().input().MoveTo({0, 0}); }
  game::RmGatewayext& Room() { return *engine().modules().Find<game::RmGatewayext>(kRoom); }
  bool Until(const std::function<bool()>& cond, double max = 10) { return rmtest::Until(*this, cond, max); }
  bool Guardian() {
    for (const char* v : {"vid_gatewayext_vid_guardian_1_static_65", "vid_gatewayext_vid_guardian_2_static_125"})
      if (rmtest::Playing(v) && eng::O(v).parent().exists()) return true;
    return false;
  }
  // The cursor rests on a point: the hose follows it from the next tick on.
  void Hover(eng::Point2 p) { engine().input().MoveTo(p); }
  void HoverFire(int n) { Hover(eng::O("obj_gatewayext_anm_fire" + std::to_string(n)).world()); }
  game::FireState Fire() { return Room().fire()->state; }
  int Hits() { return int(std::lround(Fire().progress / game::kFireStep)); }
  bool HudGame() { return game::cmn().current_mg == "gatewayext"; }
  // The hose put on in the crane and its valve opened, the sun still to take.
  bool OpenTheValve() {
    Enter(kRoom, "use_hosepipeext", {}, {"get_sunext"});
    OpenZoom(kCrane);
    Give("inv_hosepipeext");
    DragOn("inv_hosepipeext", "gfx_craneext_hosepipeext_zone");
    Tap("gfx_craneext_clk_openwaterext_zone");
    return Until([&] { return Done("clk_openwaterext"); }, 5);
  }
};

TEST(Gatewayext, TheFirstEntryPushesOnceAndAQuitDuringThePushLeavesItToTheNextEntry) {
  Gateway r;
  r.Enter(kRoom, "opn_gatewayext", {}, {}, false);
  svtest::Spy bbt("interface", {"BBTShow"});
  ASSERT_TRUE(r.Until([&] { return r.Done("opn_gatewayext"); }));
  EXPECT_TRUE(r.Locked()) << "the push holds the input";
  EXPECT_FALSE(r.On(kCrane));
  EXPECT_FALSE(r.On(kAmuletZone));
  // A quit in the middle of the push: the save holds the entry but no push.
  r->Advance(0.6);
  EXPECT_FALSE(r.Done("clk_firstentergatewayext"));
  r->profiles().Save();
  r.Reload(false);
  r->Advance(0.05);
  bbt.Install();
  r.Settle();
  EXPECT_TRUE(r.Done("clk_firstentergatewayext")) << "the next entry pushes";
  EXPECT_TRUE(r.On(kCrane));
  EXPECT_TRUE(r.On(kAmuletZone));
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(bbt.count("BBTShow(bbt_gatewayext_guard, {})"), 1u);
  EXPECT_DOUBLE_EQ(eng::O(kRoom).scale_x(), 1);
  bbt.clear();
  r.Reload(false);
  r->Advance(0.05);
  bbt.Install();
  r->Advance(0.5);
  EXPECT_FALSE(r.Locked()) << "no push at a later entry";
  EXPECT_TRUE(bbt.calls().empty());
}

// Skipped at once or watched to its end, the video leads to one end step:
// the guardian goes for good, the window and barrel open, the glove shows.
TEST(Gatewayext, TheAmuletsVideoEndsOnceWhetherSkippedOrWatchedAndTheGuardianStaysGone) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    Gateway r;
    r.Enter(kRoom, "use_fireamuletext_gatewayext");
    ASSERT_TRUE(r.Until([&] { return r.Guardian(); })) << "the guardian loops";
    svtest::Spy bbt("interface", {"BBTShow"});
    // The amulet's two other uses, in rooms still to come.
    for (const char* other : {"use_fireamuletext_firstfloorext", "use_fireamuletext_fountext"}) {
      game::HintRecord rec;
      rec.type = "use";
      rec.inv_obj = "inv_fireamuletext";
      game::CommonImpl::Get()->hint[other] = rec;
    }
    StoryRoom::Give("inv_fireamuletext");
    r.DragOn("inv_fireamuletext", kAmuletZone, false);
    ASSERT_TRUE(r.Until([] { return rmtest::Playing(kMedallion); }, 2));
    EXPECT_FALSE(r.Locked()) << "the frame blocks the input itself";
    EXPECT_FALSE(r.Guardian());
    if (skip) {
      ASSERT_TRUE(r.Until([&r] { return qvtest::Takes(r.engine(), "obj_int_dialog_video_skip"); }, 2));
      ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_dialog_video_skip", 0), "obj_int_dialog_video_skip");
      r->Advance(0.2);
      EXPECT_TRUE(r.Done("use_fireamuletext_gatewayext"));
      // The video's own end, had it been left to run, adds nothing.
      r->Advance(15);
    }
    r.Settle();
    EXPECT_TRUE(r.Done("use_fireamuletext_gatewayext"));
    EXPECT_EQ(bbt.count("BBTShow(bbt_after_vidguardkilling, {})"), 1u);
    EXPECT_TRUE(r.On("spr_gatewayext_gloveext"));
    EXPECT_TRUE(r.On("gzz_gatewayext_windowext"));
    EXPECT_TRUE(r.On("gzz_gatewayext_barrelext"));
    EXPECT_FALSE(eng::Exists("obj_gatewayext_guard"));
    EXPECT_TRUE(r.InBar("inv_fireamuletext")) << "the amulet stays for its other uses";
    r->Advance(5);
    EXPECT_FALSE(r.Guardian()) << "the loop is over for good";
    r->profiles().Save();
    r.Reload();
    r->Advance(5);
    EXPECT_FALSE(r.Guardian());
    EXPECT_TRUE(eng::O("spr_gatewayext_sunderedguard").visible());
    EXPECT_TRUE(eng::O("spr_gatewayext_gloveext_sh").visible());
    EXPECT_FALSE(eng::Exists("obj_gatewayext_guard"));
  }
}

// The box opens with the second shield, whichever it is, and shows open
// after a reload; the medal and the horn become takeable only then.
TEST(Gatewayext, TheBoxOpensWithTheSecondShieldInEitherOrder) {
  for (const auto& order : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
    SCOPED_TRACE(order.front());
    Gateway r;
    r.Enter(kRoom, "use_shieldext1", {}, {"use_shieldext2"});
    r.OpenZoom("gzz_gatewayext_windowext");
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    for (int n : order) {
      const std::string k = std::to_string(n);
      EXPECT_FALSE(r.On("spr_windowext_bronzemedalext"));
      StoryRoom::Give("inv_shieldext" + k);
      r.DragOn("inv_shieldext" + k, "gfx_windowext_shieldext" + k + "_zone");
      EXPECT_TRUE(r.Done("use_shieldext" + k));
      EXPECT_EQ(sfx.count("SoundSfx(aud_opn_shieldext)"), n == order.back() ? 1u : 0u);
    }
    EXPECT_EQ(eng::O("anm_windowext_anm_open_box").seq(), "open_box");
    EXPECT_TRUE(r.On("spr_windowext_bronzemedalext"));
    EXPECT_TRUE(r.On("spr_windowext_unicornhornext"));
    EXPECT_DOUBLE_EQ(eng::O("spr_gatewayext_knob_box").alpha(), 1);
    r.Press("gfx_windowext_bronzemedalext");
    EXPECT_TRUE(r.Done("get_bronzemedalext"));
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(eng::O("anm_windowext_anm_open_box").frame(), eng::O("anm_windowext_anm_open_box").get()->sequences["open_box"].frames - 1);
    EXPECT_TRUE(r.On("spr_windowext_unicornhornext"));
    EXPECT_FALSE(eng::Exists("spr_gatewayext_bronzemedalext"));
  }
}

TEST(Gatewayext, TheMilkLetsTheCatOutIntoTheBarWithoutAClickAndShowsTheSecondShield) {
  Gateway r;
  r.Enter(kRoom, "use_milkext");
  r.OpenZoom("gzz_gatewayext_barrelext");
  StoryRoom::Give("inv_milkext");
  r.DragOn("inv_milkext", "gfx_barrelext_milkext_zone", false);
  r->Advance(0.3);
  ASSERT_EQ(eng::O("anm_barrelext_anm_barrele").seq(), "cat_open");
  EXPECT_TRUE(eng::O("anm_barrelext_anm_barrele").playing());
  EXPECT_TRUE(eng::O("anm_barrelext_anm_barrele").visible()) << "the cat is seen coming out";
  r.Settle();
  EXPECT_TRUE(r.Done("use_milkext"));
  EXPECT_TRUE(r.Done("get_catext"));
  EXPECT_TRUE(r.InBar("inv_catext"));
  EXPECT_FALSE(r.InBar("inv_milkext"));
  EXPECT_TRUE(r.On("spr_barrelext_shieldext2"));
  EXPECT_EQ(r.Zoom(), "zz_barrelext") << "the shield is still to take";
  EXPECT_FALSE(r.Locked());
  r.Press("gfx_barrelext_shieldext2");
  EXPECT_TRUE(r.Done("get_shieldext2"));
}

// A quit after the milk's end, before the cat was taken: the next entry
// gives the cat without a click, and the second shield shows.
TEST(Gatewayext, ACatLeftByAQuitAfterTheMilkComesAtTheNextEntry) {
  Gateway r;
  r.Enter(kRoom, "get_catext", {"use_milkext"});
  r.Settle();
  EXPECT_TRUE(r.Done("get_catext"));
  EXPECT_TRUE(r.InBar("inv_catext"));
  r.OpenZoom("gzz_gatewayext_barrelext");
  EXPECT_TRUE(r.On("spr_barrelext_shieldext2"));
  EXPECT_FALSE(r.Locked());
}

// The valve opened with the sun still in the crane: the crane stays open and
// the game starts behind it; closing the crane leaves the game's buttons.
TEST(Gatewayext, TheValveStartsTheGameBehindTheOpenCraneWhichKeepsItsButtonsOnClosing) {
  Gateway r;
  ASSERT_TRUE(r.OpenTheValve());
  EXPECT_TRUE(r.Locked()) << "the lock waits for the game";
  EXPECT_EQ(r.Zoom(), "zz_craneext");
  r->Advance(0.6);
  EXPECT_TRUE(r.Room().fire_running());
  EXPECT_TRUE(r.HudGame());
  // The room stands still behind the crane; the player keeps the input.
  EXPECT_FALSE(r.Locked());
  r.CloseZoom();
  EXPECT_TRUE(r.HudGame()) << "the crane's close keeps the game";
  EXPECT_TRUE(r.Room().fire_running());
  EXPECT_FALSE(r.On("gzz_gatewayext_windowext"));
  EXPECT_TRUE(eng::O(kCrane).visible()) << "the sun is still to take";
}

// The valve's step hands the lock to the game's start: with the room gone
// before it, the lock still goes.
TEST(Gatewayext, TheValvesLockGoesEvenWhenTheRoomIsGoneBeforeTheGameStarts) {
  Gateway r;
  ASSERT_TRUE(r.OpenTheValve());
  ASSERT_TRUE(r.Locked());
  r.engine().modules().Unload(kRoom);
  r->Advance(0.6);
  EXPECT_FALSE(r.Locked());
}

TEST(FireHose, TheBarFillsByAStepAFireGoesOutAfterFiveHitsAndTheThirtyEighthWins) {
  game::FireState s;
  for (int i = 0; i < 4; ++i) s = game::Hit(s, 0);
  EXPECT_NEAR(s.fire[0], 0.1, 1e-9);
  s = game::Hit(s, 0);
  EXPECT_EQ(s.fire[0], 0) << "out, not below";
  game::FireState t;
  for (int i = 0; i < 37; ++i) t = game::Hit(t, i % game::kFires);
  EXPECT_LT(t.progress, game::kFireGoal);
  t = game::Hit(t, 0);
  EXPECT_GE(t.progress, game::kFireGoal);
  // The cursor's band maps onto the hose's; outside it the hose stays put.
  EXPECT_DOUBLE_EQ(game::HoseY(420), 650);
  EXPECT_DOUBLE_EQ(game::HoseY(550), 850);
  EXPECT_DOUBLE_EQ(game::HoseY(100), 650);
  EXPECT_DOUBLE_EQ(game::HoseY(700), 850);
}

// A saved state is read only when it holds the bar and nine strengths, each
// from 0 to 1; else the game starts afresh with a trace line.
TEST(FireHose, ADamagedSavedStateGivesTheDefault) {
  const eng::Json good = {{"progress", 0.5}, {"fire", {1, 1, 0.55, 1, 1, 1, 1, 1, 0}}};
  EXPECT_TRUE(game::ReadFire(good));
  for (const eng::Json& bad : {eng::Json{{"progress", 1.5}, {"fire", good["fire"]}},
                               eng::Json{{"progress", -0.1}, {"fire", good["fire"]}},
                               eng::Json{{"progress", 0.5}, {"fire", {1, 1, 1}}},
                               eng::Json{{"progress", 0.5}, {"fire", {1, 1, 1, 1, 1, 1, 1, 1, "x"}}},
                               eng::Json{{"progress", 0.5}, {"fire", {1, 1, 1, 1, 1, 1, 1, 1, 2}}},
                               eng::Json{{"fire", good["fire"]}}, eng::Json::array()})
    EXPECT_FALSE(game::ReadFire(bad)) << bad.dump();
  Gateway r;
  r.before_load = [&r] { r.Progress()["win_gatewayext"]["state"] = {{"progress", 7}, {"fire", {1}}}; };
  r.Enter(kRoom, "win_gatewayext");
  EXPECT_TRUE(r.Room().fire_running());
  EXPECT_EQ(r.Fire(), game::FireState{});
  EXPECT_TRUE(r.Lines("is damaged"));
}

// Played by hovering over the fires: each tick hits the first burning fire
// under the spray, a fire out is passed over, and the 38th hit wins once.
TEST(FireHose, HoveringOverTheFiresPutsThemOutAndTheThirtyEighthHitWinsOnce) {
  Gateway r;
  r.Enter(kRoom, "win_gatewayext");
  ASSERT_TRUE(r.Room().fire_running());
  svtest::Spy map("int_button_map_impl", {"UnLock"});
  // Fires 1 and 2 lie both under the spray there: only the first is hit.
  r.HoverFire(1);
  ASSERT_TRUE(r.Until([&] { return r.Hits() == 5; }, 5));
  EXPECT_EQ(r.Fire().fire[0], 0);
  EXPECT_EQ(r.Fire().fire[1], 1) << "the lower-numbered fire takes the hits";
  EXPECT_TRUE(r.Progress()["win_gatewayext"].contains("state")) << "a hit is saved";
  ASSERT_TRUE(r.Until([&] { return r.Hits() == 6; }, 2));
  EXPECT_LT(r.Fire().fire[1], 1) << "once out, the first is passed over";
  for (int n = 2; n <= 9 && !r.Done("win_gatewayext"); ++n) {
    r.HoverFire(n);
    r.Until([&] { return r.Fire().fire[n - 1] == 0 || r.Hits() >= 38; }, 5);
    if (r.Hits() >= 38) break;
  }
  EXPECT_EQ(r.Hits(), 38);
  EXPECT_FALSE(r.Done("win_gatewayext"));
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.Done("win_gatewayext"));
  EXPECT_EQ(map.count("UnLock()"), 1u) << "one end step";
  EXPECT_FALSE(r.Room().fire_running());
  EXPECT_FALSE(r.HudGame());
  EXPECT_TRUE(r.On("spr_gatewayext_towerkeyext"));
  EXPECT_TRUE(r.On("gzz_gatewayext_windowext"));
  EXPECT_DOUBLE_EQ(eng::O(kExit).rect().y, -152);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(eng::O("anm_gatewayext_anm_fire" + std::to_string(n)).alpha(), 0);
  r.Press("gfx_gatewayext_towerkeyext");
  EXPECT_TRUE(r.InBar("inv_towerkeyext"));
  // Won and reloaded: the fires are hidden and nothing runs.
  r->profiles().Save();
  r.Reload();
  EXPECT_FALSE(r.Room().fire_running());
  EXPECT_FALSE(r.HudGame());
  EXPECT_FALSE(eng::O("anm_gatewayext_anm_fire9").visible());
}

// Out of the cursor's band the hose stays at its edge; its x follows 30 px
// to the left of the cursor.
TEST(FireHose, TheHoseFollowsTheCursorWithinItsBand) {
  Gateway r;
  r.Enter(kRoom, "win_gatewayext");
  const eng::Point2 origin = eng::O("obj_gatewayext_firemmg").world();
  for (const auto& [y, hose] : {std::pair{300.0, 650.0}, {700.0, 850.0}, {485.0, game::HoseY(485)}}) {
    r.Hover({600, y});
    r->Advance(0.5);
    EXPECT_NEAR(eng::O("spr_gatewayext_hose").y() + origin.y, hose, 1e-6) << y;
    EXPECT_NEAR(eng::O("spr_gatewayext_hose").x() + origin.x, 570, 1e-6);
  }
}

// Leaving keeps the state as saved; the next entry fades the game in again,
// with the exit's top lowered until the win.
TEST(FireHose, LeavingAndComingBackRestoresTheGameAndLowersTheExit) {
  Gateway r;
  r.Enter(kRoom, "win_gatewayext");
  r.HoverFire(3);
  ASSERT_TRUE(r.Until([&] { return r.Hits() == 2; }, 5));
  r.Hover({0, 0});
  r.Settle();
  const game::FireState kept = r.Fire();
  r.Press(kExit);
  EXPECT_EQ(r.Shown(), "rm_squareext");
  EXPECT_FALSE(r.HudGame());
  EXPECT_FALSE(r.Room().fire_running());
  game::Common::Get()->GotoRoom(kRoom);
  r->Advance(0.6);
  EXPECT_TRUE(r.HudGame());
  EXPECT_DOUBLE_EQ(eng::O(kExit).rect().y, -60);
  EXPECT_LT(eng::O("obj_gatewayext_firemmg").alpha(), 1) << "it fades in";
  EXPECT_TRUE(r.Locked()) << "under the lock";
  r.Settle();
  EXPECT_DOUBLE_EQ(eng::O("obj_gatewayext_firemmg").alpha(), 1);
  EXPECT_EQ(r.Fire(), kept);
  EXPECT_FALSE(r.Locked());
}

// The fade-in's lock on an entry goes with the phone's back key or a quit
// inside it: the game plays on afterwards.
TEST(FireHose, TheEntrysFadeInLetsItsLockGoOnTheBackKeyOrAQuit) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "back key");
    Gateway r;
    r->platform().facts.name = "android";
    r.Enter(kRoom, "win_gatewayext", {}, {}, false);
    ASSERT_TRUE(r.Until([&] {
      const auto* room = r.engine().modules().Find<game::RmGatewayext>(kRoom);
      return room && room->fire_running() && r.Locked();
    }, 3));
    if (quit) {
      r->profiles().Save();
      r.Reload();
    } else {
      r->input().Back();
      r.Settle();
      // and out of the options it opened
      for (int i = 0; i < 3 && qvtest::Takes(r.engine(), "spr_int_window_blackback"); ++i) {
        r->input().Back();
        r.Settle();
      }
      ASSERT_FALSE(qvtest::Takes(r.engine(), "spr_int_window_blackback"));
    }
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(r.Room().fire_running());
    EXPECT_DOUBLE_EQ(eng::O("obj_gatewayext_firemmg").alpha(), 1);
    ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset") << "the game takes the HUD's presses";
    r.Settle();
  }
}

TEST(FireHose, ResetRefillsAndSavesAndSkipWinsWithinHalfASecondKeepingTheSavedState) {
  Gateway r;
  r.Enter(kRoom, "win_gatewayext");
  r.HoverFire(3);
  ASSERT_TRUE(r.Until([&] { return r.Hits() == 3; }, 5));
  r.Hover({0, 0});
  r->Advance(0.5);
  ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset");
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(r.Fire(), game::FireState{});
  EXPECT_EQ(r.Progress()["win_gatewayext"]["state"]["progress"], 0);
  r->Advance(0.55);
  EXPECT_FALSE(r.Locked());
  EXPECT_DOUBLE_EQ(eng::O("anm_gatewayext_anm_fire3").alpha(), 1);
  EXPECT_NEAR(eng::O("spr_gatewayext_round").x(), 542, 1e-6);
  r.HoverFire(3);
  ASSERT_TRUE(r.Until([&] { return r.Hits() == 1; }, 5)) << "the ticks went on";
  r.Hover({0, 0});
  const eng::Json saved = r.Progress()["win_gatewayext"]["state"];
  ASSERT_EQ(qvtest::PressSkip(r.engine(), 0), "obj_int_button_skip_button");
  r->Advance(0.45);
  EXPECT_FALSE(r.Done("win_gatewayext"));
  r.Settle();
  EXPECT_TRUE(r.Done("win_gatewayext"));
  EXPECT_EQ(r.Progress()["win_gatewayext"]["state"], saved);
  // Won: the buttons are gone.
  EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_reset"));
  EXPECT_FALSE(r.Locked());
}

}  // namespace
