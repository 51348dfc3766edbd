// The gateway on the real main story: the fountain in either order, the
// guard key's rotation, the carpenter opening the weights game, and the
// weights themselves.
#include <gtest/gtest.h>

#include "game/levels/level/rm_gateway/rm_gateway.h"
#include "game/levels/level/rm_gateway/store_weights.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using game::WeightHeights;
using rmtest::StoryRoom;

// Plays the gateway's puzzles on real story progress and compares the look after live play with
// the look after a reload. The fountain, wrench and key cases call the room's own handlers by
// name, while the weights cases drag through the input system. The Store fixture brings the
// weights game up either through the carpenter or from heights written straight into the progress.
// Room() reaches the game's model, so that the stored heights can be compared with the sprites; it
// needs rm_gateway to be loaded, as its cast is dereferenced unchecked.
game::RmGateway& Room() { return *dynamic_cast<game::RmGateway*>(eng::Mod("rm_gateway")); }

// The fountain's look for the valve used, the bucket placed and taken.
void ExpectFountain(StoryRoom& r, bool valve, bool bucket, bool taken) {
  SCOPED_TRACE(std::string("valve ") + (valve ? "1" : "0") + " bucket " + (bucket ? "1" : "0") + " taken " +
               (taken ? "1" : "0"));
  eng::Obj f("anm_fontain_anm");
  // In order: nothing used, valve only, bucket only, both with the filled bucket taken, both with
  // it still there. Taking the bucket brings back the name of the starting sequence, so the name
  // alone does not tell these two states apart.
  const char* seq = !valve && !bucket ? "valve" : !bucket ? "valve_stat1" : !valve ? "valve2" : taken ? "valve" : "valve_end";
  EXPECT_EQ(f.seq(), seq);
  // The sequence runs only with the valve in and no bucket; in every other state it stands still.
  EXPECT_EQ(f.playing(), valve && !bucket);
  EXPECT_EQ(eng::Exists("anm_gateway_anim_static_water"), !bucket);
  if (!bucket) {
    EXPECT_EQ(eng::O("anm_gateway_anim_static_water").playing(), valve);
  }
  EXPECT_EQ(eng::O("spr_gateway_zz_handle").alpha(), valve ? 1 : 0);
  // The empty bucket's sprite is there from the start at alpha 0, shows once it is placed, and
  // goes when the second use turns it into the filled one.
  EXPECT_EQ(eng::Exists("spr_gateway_f_bucket"), !(valve && bucket));
  if (eng::Exists("spr_gateway_f_bucket")) {
    EXPECT_EQ(eng::O("spr_gateway_f_bucket").alpha(), bucket ? 1 : 0);
  }
  // The filled bucket also waits at alpha 0 until both uses are done, and is removed only when it
  // is taken.
  EXPECT_EQ(eng::Exists("spr_gateway_f_full_bucket"), !taken);
  if (!taken) {
    EXPECT_EQ(eng::O("spr_gateway_f_full_bucket").alpha(), valve && bucket ? 1 : 0);
  }
  EXPECT_EQ(r.On("spr_fontain_bucket"), valve && bucket && !taken) << "the filled bucket after the second use";
}

// Each order is reloaded after each step, so the half-done states are rebuilt from the records
// too, not just the finished one.
TEST(Gateway, TheFountainGetsTheSameLookInEitherOrderLiveAndReloaded) {
  for (bool valve_first : {true, false}) {
    SCOPED_TRACE(valve_first ? "valve first" : "bucket first");
    StoryRoom r;
    r.Enter("rm_gateway", "use_valve", {"get_valve", "get_emptybucket"});
    ASSERT_EQ(r.Shown(), "rm_gateway");
    r.OpenZoom("gzz_gateway_fontain");
    ASSERT_EQ(r.Zoom(), "zz_fontain");
    ExpectFountain(r, false, false, false);
    const char* steps[2] = {"use_valve", "use_emptybucket"};
    if (!valve_first) std::swap(steps[0], steps[1]);
    bool valve = false, bucket = false;
    for (const char* step : steps) {
      // The handler is called directly with an empty item name, so neither the drag nor the
      // inventory plays a part here.
      eng::Call("rm_gateway", step, {""});
      EXPECT_TRUE(r.Locked());
      r.Settle();
      EXPECT_TRUE(r.Done(step));
      EXPECT_FALSE(r.Locked());
      (std::string(step) == "use_valve" ? valve : bucket) = true;
      ExpectFountain(r, valve, bucket, false);
      // The double has a part only when the valve comes second, and must be gone once its sequence
      // has ended.
      if (valve && bucket && !valve_first) {
        EXPECT_FALSE(eng::Exists("anm_fontain_anm_valve_dop")) << "the valve's double played";
      }
      r.Reload();
      ExpectFountain(r, valve, bucket, false);
      r.OpenZoom("gzz_gateway_fontain");
    }
    eng::Call("rm_gateway", "get_bucket");
    r.Settle();
    EXPECT_TRUE(r.InBar("inv_bucket"));
    ExpectFountain(r, true, true, true);
    r.Reload();
    ExpectFountain(r, true, true, true);
  }
}

TEST(Gateway, TheWrenchFreesTheBoltAtOnceAndStaysForItsOtherUses) {
  StoryRoom r;
  r.Enter("rm_gateway", "use_wrench_fontain");
  r.OpenZoom("gzz_gateway_fontain");
  ASSERT_TRUE(r.InBar("inv_wrench"));
  eng::Call("rm_gateway", "use_wrench_fontain", {"inv_wrench"});
  r.Settle();
  EXPECT_TRUE(r.Done("use_wrench_fontain"));
  // One use marks two events, since freeing the bolt also takes it.
  EXPECT_TRUE(r.Done("get_bolt")) << "taken without a click";
  EXPECT_TRUE(r.InBar("inv_bolt"));
  EXPECT_TRUE(r.InBar("inv_wrench")) << "three more uses";
  EXPECT_FALSE(eng::Exists("anm_fontain_anm_wrench"));
  EXPECT_FALSE(eng::Exists("spr_gateway_zz_bolt"));
}

TEST(Gateway, TheKeyTurnClosesTheHouseThenOpensTheDoorUnderOneLock) {
  StoryRoom r;
  r.Enter("rm_gateway", "use_guardkey", {}, {});
  r.OpenZoom("gzz_gateway_house");
  ASSERT_EQ(r.Zoom(), "zz_house");
  eng::Call("rm_gateway", "use_guardkey", {""});
  r.Settle();
  ASSERT_TRUE(r.On("gfx_house_clk_guarkeyrot_zone"));
  eng::Call("rm_gateway", "clk_guarkeyrot");
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(eng::O("anm_house_anm").seq(), "click_key");
  // From here the clock is followed closely: at 1.05 s the house is shut, at 1.55 s the lock still
  // holds, at 1.85 s the open door has begun to show, and by 2.25 s the event is done and the lock
  // gone.
  r->Advance(1.05);  // the sequence's second
  EXPECT_FALSE(eng::O("gzz_gateway_house").visible());
  EXPECT_EQ(r.Zoom(), "") << "closed without the completion test";
  EXPECT_EQ(eng::O("spr_gateway_zz_close_door").alpha(), 1);
  r->Advance(0.5);
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("clk_guarkeyrot"));
  r->Advance(0.3);
  EXPECT_GT(eng::O("spr_gateway_zz_open_door").alpha(), 0) << "the door fades after 0.51 s";
  // The gate opens with the event and not with the picture, so it is still off while the door
  // fades in.
  EXPECT_FALSE(r.On("gho_gateway_guardroom"));
  r->Advance(0.4);
  EXPECT_TRUE(r.Done("clk_guarkeyrot"));
  EXPECT_TRUE(r.On("gho_gateway_guardroom"));
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(eng::Exists("spr_gateway_zz_close_door"));
  // A reload shows the open door, the guardroom gate, and no house gate.
  r.Reload();
  EXPECT_EQ(eng::O("spr_gateway_zz_open_door").alpha(), 1);
  EXPECT_TRUE(r.On("gho_gateway_guardroom"));
  EXPECT_FALSE(eng::O("gzz_gateway_house").visible());
  // The guardroom won: its gate goes for good.
  r.Progress()["win_guardroom"] = {{"done", 1}, {"start", 1}};
  r.Reload();
  EXPECT_FALSE(eng::O("gho_gateway_guardroom").visible() || eng::O("gho_gateway_guardroom").input());
}

// The store with the weights game open, as the carpenter leaves it.
struct Store : StoryRoom {
  // With no state the game is opened by the carpenter. With one, the records of a started but
  // unwon game are written and loaded, and the overlay stays closed until the zone is clicked.
  explicit Store(const eng::Json& state = nullptr) {
    Enter("rm_gateway", "use_carpenter");
    if (!state.is_null()) {
      // The carpenter has to count as done, or the store would not have the weights game open for
      // the saved heights.
      Progress()["use_carpenter"] = {{"done", 1}, {"start", 1}};
      Progress()["win_store"] = {{"done", 0}, {"start", 1}, {"skiptimer", 1}, {"state", state}};
      Reload();
      OpenZoom("gzz_gateway_store");
      return;
    }
    OpenZoom("gzz_gateway_store");
    eng::Call("rm_gateway", "use_carpenter", {""});
    Settle();
  }
  WeightHeights Y() {
    WeightHeights y{};
    for (int w = 0; w < 5; ++w) y[size_t(w)] = eng::O(Weight(w)).y();
    return y;
  }
  // Weights are counted from 0 in the tests and from 1 in object names: Weight(0) is
  // obj_store_weight_1.
  static std::string Weight(int w) { return "obj_store_weight_" + std::to_string(w + 1); }
  static double Light(int b) { return eng::O("spr_store_light_" + std::to_string(b)).alpha(); }
  // Presses weight w, drags it by dy in `moves` equal moves.
  void Drag(int w, double dy, int moves = 1) {
    // The starting point is read once and each move is measured from it, so -60 in two moves goes
    // to -30 and then -60 however the weight itself has moved meanwhile.
    eng::Point2 at = eng::O(Weight(w)).world();
    engine().input().MoveTo(at);
    // No Up is sent here: the weight stays held, and a test can look at the heights before Release
    // ends the drag.
    engine().input().Fire(*eng::O(Weight(w)).get(), eng::Ev::Down);
    for (int i = 1; i <= moves; ++i) engine().input().DragMove({at.x, at.y + dy * i / moves});
  }
  void Release(int w) {
    engine().input().Fire(*eng::O(Weight(w)).get(), eng::Ev::Up);
    Settle();
  }
  eng::Json Saved() { return Progress()["win_store"]["state"]; }
};

void ExpectNear(const WeightHeights& got, const WeightHeights& want) {
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "weight " << i + 1;
}

TEST(StoreWeights, TheCarpenterOpensTheGameAtOnceAndLeavingTurnsTouchDragBackOn) {
  Store s;
  EXPECT_TRUE(s.Done("use_carpenter"));
  EXPECT_TRUE(game::cmn().IsEventStart("win_store")) << "announced";
  EXPECT_TRUE(eng::O("obj_store_win_store_zoom").input() && eng::O("obj_store_win_store_zoom").visible());
  // Touch drag is a setting of the whole platform, so it must be off while the weights are in view
  // and back on after each way out, by closing or by winning.
  EXPECT_FALSE(eng::E().platform().touch_drag);
  eng::Obj back("spr_store_mmg_back");
  EXPECT_TRUE(back.handler(eng::Ev::Down) && back.handler(eng::Ev::Enter));
  ASSERT_TRUE(back.rect_custom());
  EXPECT_EQ(back.rect().x, -131);
  EXPECT_EQ(back.rect().y, -191);
  EXPECT_EQ(back.rect().w, 375);
  EXPECT_EQ(back.rect().h, 382);
  ExpectNear(s.Y(), {147, 147, 147, 147, 147});
  EXPECT_EQ(s.Light(1), 1) << "weight 3 already rests in band 1";
  for (int b = 2; b <= 5; ++b) EXPECT_EQ(s.Light(b), 0) << b;
  s.CloseZoom();
  EXPECT_TRUE(eng::E().platform().touch_drag);
  EXPECT_FALSE(eng::O("obj_store_win_store_zoom").input()) << "back closed";
  // Coming back builds the game again, with the overlay closed until the zone is clicked.
  s.OpenZoom("gzz_gateway_store");
  EXPECT_FALSE(eng::E().platform().touch_drag);
  EXPECT_FALSE(eng::O("obj_store_win_store_zoom").input());
  EXPECT_TRUE(s.On("gfx_store_win_store_zone"));
}

// The rail runs from 150 at the bottom to -185 at the top, and a smaller y is higher up.
TEST(StoreWeights, DragsMoveTheCoupledWeightsWithinTheRail) {
  EXPECT_EQ(game::weights::BandOf(108), 2) << "a shared boundary counts for the higher band";
  EXPECT_EQ(game::weights::BandOf(150), 1);
  EXPECT_EQ(game::weights::BandOf(-185), 5);
  // The wanted heights show the coupling: weight 1 takes weight 3 along and weight 4 twice as far,
  // while weight 5 takes weight 2 along, weight 3 twice as far and weight 4 the other way.
  struct Case {
    const char* what;
    WeightHeights from;
    int w;
    double dy;
    WeightHeights want;
  } cases[] = {
      {"weight 1 up 10", {0, 0, 0, 0, 0}, 0, -10, {-10, 0, -10, -20, 0}},
      {"weight 5 down 10", {0, 0, 0, 0, 0}, 4, 10, {0, 10, 20, -10, 10}},
      {"near the rail's end", {147, 147, 147, 147, 147}, 4, 2, {147, 149, 149.4, 145, 149}},
      {"to the rail's end", {147, 147, 147, 147, 147}, 1, 3, {147, 147, 147, 147, 147}},
  };
  // At the end of the rail, weight 3 would go from 147 to 151 by its double share and is held at
  // 149.4, while the others move in full. Dragging weight 2 by 3, to exactly 150, moves nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store s(eng::Json(std::vector<double>(c.from.begin(), c.from.end())));
    s.Click("gfx_store_win_store_zone");
    s.Settle();
    ASSERT_TRUE(eng::O("obj_store_win_store_zoom").input());
    ExpectNear(s.Y(), c.from);
    s.Drag(c.w, c.dy);
    ExpectNear(s.Y(), c.want);
    // The model must agree with the sprites in the middle of the drag, before any release.
    ExpectNear(Room().weights()->state, c.want);
    s.Release(c.w);
  }
}

TEST(StoreWeights, AReleaseSavesOnceAReloadShowsTheLightsSilentlyAndResetAndSkipActWhileUnwon) {
  Store s;
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  // Weight 1 into band 2 by two moves 30 px apart: the first sets the mark, the second sounds.
  s.Drag(0, -60, 2);
  EXPECT_EQ(std::count_if(sounds.calls().begin(), sounds.calls().end(),
                          [](const std::string& c) { return c.find("aud_weight_move_") != std::string::npos; }),
            1);
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_menter1)"), 1u) << "light 2 comes on";
  s.Release(0);
  const eng::Json saved = s.Saved();
  ASSERT_TRUE(saved.is_array());
  // 147 at rest less the 60 of the drag.
  EXPECT_DOUBLE_EQ(saved[0].get<double>(), 87);
  // The drop after the release is the same drag: no second end.
  s.Progress()["win_store"]["state"] = "mark";
  s->input().Fire(*eng::O("obj_store_drag").get(), eng::Ev::Drop);
  EXPECT_EQ(s.Saved(), "mark");
  s.Progress()["win_store"]["state"] = saved;

  s.Reload();
  // Installed anew after the reload and then cleared, so that only sounds from opening the store
  // are counted.
  sounds.Install();
  sounds.clear();
  s.OpenZoom("gzz_gateway_store");
  EXPECT_DOUBLE_EQ(eng::O("obj_store_weight_1").y(), 87);
  EXPECT_EQ(s.Light(2), 1);
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_menter1)"), 0u);

  // Reset: a scatter, then all at rest with light 1 sounding.
  s.Click("gfx_store_win_store_zone");
  s.Settle();
  sounds.clear();
  eng::Call("rm_gateway", "Reset");
  s->Advance(0.3);
  EXPECT_FALSE(s.Locked()) << "the scatter takes no lock";
  // 0.7 s after the reset the scatter has given way to the locked return to rest.
  s->Advance(0.4);
  EXPECT_TRUE(s.Locked());
  s.Settle();
  ExpectNear(s.Y(), {147, 147, 147, 147, 147});
  EXPECT_EQ(s.Light(1), 1);
  EXPECT_EQ(s.Light(2), 0);
  EXPECT_GE(sounds.count("SoundSfx(aud_mmg_menter1)"), 1u);
  // value() throws if the saved state is not five valid heights, so this checks its form as well
  // as its numbers.
  ExpectNear(game::weights::ReadHeights(s.Saved()).value(), {147, 147, 147, 147, 147});

  // Skip: each weight straight into its band, then the win.
  eng::Call("rm_gateway", "Skip");
  s.Settle();
  // From the bottom of the rail up the weights end as 3, 1, 2, 5, 4, each 78 apart: 150, 72, -6,
  // -84, -162.
  ExpectNear(s.Y(), {72, -6, 150, -162, -84});
  EXPECT_TRUE(s.Done("win_store"));
  EXPECT_TRUE(s.Done("get_wrench"));
  EXPECT_TRUE(s.InBar("inv_wrench"));
  EXPECT_FALSE(eng::Exists("gfx_store_win_store_zone"));
  EXPECT_FALSE(eng::O("spr_store_mmg_door").visible());
  EXPECT_TRUE(eng::E().platform().touch_drag);
  EXPECT_FALSE(s.Locked());
  EXPECT_EQ(s.Zoom(), "") << "the store is complete";
  EXPECT_FALSE(eng::O("gzz_gateway_store").visible());
  // A won game stays built and ignores the buttons.
  const double door_x = eng::O("spr_store_mmg_door").x();
  // The marker again: after a win both calls must return false, leave the saved state alone and
  // not move the door.
  s.Progress()["win_store"]["state"] = "won";
  ASSERT_NE(Room().weights(), nullptr);
  EXPECT_FALSE(Room().weights()->Skip());
  EXPECT_FALSE(Room().weights()->Reset());
  s.Settle();
  EXPECT_EQ(s.Saved(), "won");
  EXPECT_EQ(eng::O("spr_store_mmg_door").x(), door_x);
}

// Refused are four or six entries, a number given as text, a height just past either end, and an
// object instead of a list. Both ends themselves, 150 and -185, are accepted.
TEST(StoreWeights, ASavedStateIsTakenOnlyAsFiveHeightsOnTheRail) {
  const char* bad[] = {"[147, 147, 147, 147]", "[147, 147, 147, 147, \"147\"]", "[147, 147, 147, 147, 151]",
                       "[147, 147, 147, 147, -186]", "{\"y\": 1}", "[147, 147, 147, 147, 147, 147]"};
  for (const char* j : bad) EXPECT_FALSE(game::weights::ReadHeights(eng::Json::parse(j)).has_value()) << j;
  EXPECT_TRUE(game::weights::ReadHeights(eng::Json::parse("[150, -185, 0, 1.5, -6]")).has_value());
  // One bad height rejects the whole state: all five weights start at rest, not just the fifth,
  // and the log says so.
  Store s(eng::Json::parse("[147, 147, 147, 147, 1e9]"));
  ExpectNear(s.Y(), {147, 147, 147, 147, 147});
  EXPECT_TRUE(s.Lines("win_store") && s.Lines("damaged"));
}

}  // namespace
