// The cave on the fixture level: the armlet's flashback, the chest's chained
// pick-ups, the secrets gate, the dial lock and the chest's small
// hidden-object game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/level.h"
#include "game/levels/level/rm_cave/cave_chest.h"
#include "game/levels/level/rm_cave/rm_cave.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

using game::cmn;

// The events handed to the room fixture. The story-order test below walks the same list and
// requires each name to be in the main progress list, so an event added here must be known there
// too.
const std::vector<std::string> kEvents = {
    "opn_cave",          "get_bag",       "use_secretkey",    "get_princessamulet", "use_goldpendant",
    "get_secretkey",     "use_rose",      "clk_preflashback1", "clk_flashback1",    "get_diamond",
    "get_cup1",          "use_shawl",     "get_glass",        "use_code",           "win_chest",
    "get_unlittorch",    "win_chestminiho", "use_spoke",      "get_ember",          "use_angelfigurine",
    "clk_angelfigurinetouch", "get_guardkey", "get_star1",    "win_secrets"};

// A flashback frame that only records what it is asked.
struct Flashback {
  // `end` is the callback handed over when the flashback is set up, and `next` is the one that
  // came with the latest panel. A test calls them itself, so it decides when a panel is turned or
  // the whole flashback skipped.
  eng::Value end, next;
  // Panel numbers in the order they were asked for, which lets a test check both the sequence and
  // that no panel was shown twice.
  std::vector<int> panels;
  int hides = 0;
};

// Base of the dial and small-game fixtures further down. The room is settled once on construction,
// so a test's first check does not run into whatever entering the room set in motion.
struct Cave : rmtest::FixtureRoom {
  Cave() : FixtureRoom("rm_cave", kEvents) { env.Settle(); }
  // The module is looked up by name on each call and nothing is cached, so the accessors can be
  // used again after a Reload. The cast result is dereferenced at once: the registered module must
  // really be a game::RmCave.
  game::RmCave& room() { return *dynamic_cast<game::RmCave*>(eng::Mod("rm_cave")); }
  game::CaveChest& chest() { return *room().chest(); }
  // Redefines the three flashback calls of common_impl to write into a shared record. The lambdas
  // hold the shared pointer too, so the record stays alive as long as the handlers do, even if the
  // test has dropped its own copy.
  std::shared_ptr<Flashback> FakeFlashback() {
    auto f = std::make_shared<Flashback>();
    eng::Module* ci = eng::Mod("common_impl");
    // The comma operator stores the callback first and then returns an empty value, so the caller
    // gets nothing back from the call.
    ci->Def("FlashbackInit", [f](const eng::Args& a) -> eng::Value { return f->end = eng::Arg(a, 1), eng::Value(); });
    ci->Def("FlashbackShow", [f](const eng::Args& a) -> eng::Value {
      f->panels.push_back(int(eng::Arg(a, 0).num(0)));
      f->next = eng::Arg(a, 1);
      return {};
    });
    ci->Def("FlashbackHide", [f](const eng::Args&) -> eng::Value { return ++f->hides, eng::Value(); });
    return f;
  }
  // Returns a reference into the save itself. Tests read the stored record through it, and also
  // overwrite it to plant a state before the game loads it.
  eng::Json& Saved(const char* ev) { return game::Save()["progress"]["std"][ev]["state"]; }
};

// --- the room ---

TEST(Cave, TheArmletsFlashbackMarksTheTreasurysLastThreeTogetherWatchedOrSkippedAndNothingWhenLeft) {
  // Each way of leaving the flashback gets a fresh cave. The first, second and fourth must end in
  // the same state, with all three events done; the third must leave none of them done.
  for (std::string how : {"watched", "skipped on panel 1", "left mid-way", "skipped in the story dialog"}) {
    SCOPED_TRACE(how);
    Cave c;
    // The recording frame, or the game's own for the dialog's skip button.
    const bool real = how == "skipped in the story dialog";
    // The pointer stays null when the game's own flashback runs, which is why the later uses of
    // `fb` are guarded by `real`, `how` or `fb` itself.
    auto fb = real ? nullptr : c.FakeFlashback();
    c.Mark({"get_princessamulet", "use_goldpendant", "get_secretkey", "use_rose"});
    c.OpenZoom("gzz_cave_treasury");
    eng::Call("rm_cave", "clk_preflashback1");
    c.env.Settle();
    EXPECT_FALSE(c.Done("clk_preflashback1")) << "the armlet's first touch counts with the flashback";
    // The first touch swaps the zones: the flashback's zone takes input and the first one is
    // hidden. This is only a change on screen, since no event is marked yet.
    EXPECT_TRUE(eng::O("gfx_treasury_clk_flashback1_zone").input());
    EXPECT_FALSE(eng::O("gfx_treasury_clk_preflashback1_zone").visible());
    eng::Call("rm_cave", "clk_flashback1");
    // Two points on one timeline. At 0.1 s the zoom is closed and the input locked; at 0.6 s the
    // first panel is up and the lock is released, so the player can click through.
    c.env->Advance(0.1);
    EXPECT_EQ(c.Zoom(), "") << "the flashback closes the treasury";
    EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
    c.env->Advance(0.5);
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow()) << "the panels take clicks";
    if (real) {
      EXPECT_TRUE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
      c.env->Advance(0.6);
      eng::Call("int_dialog_story", "SkipClick");
    } else {
      ASSERT_EQ(fb->panels, std::vector<int>{1});
    }
    // Reloading with panel 1 still up proves that nothing was written early. If the first touch
    // had been saved on its own, the treasury would come back with only the second zone.
    if (how == "left mid-way") {
      c.Reload();
      for (const char* e : {"clk_preflashback1", "clk_flashback1", "get_diamond"}) EXPECT_FALSE(c.Done(e)) << e;
      // The next opening starts again from the first touch.
      c.OpenZoom("gzz_cave_treasury");
      EXPECT_TRUE(eng::O("gfx_treasury_clk_preflashback1_zone").input());
      EXPECT_FALSE(eng::O("gfx_treasury_clk_flashback1_zone").visible());
      EXPECT_EQ(eng::O("anm_treasury_anm_use_rose").seq(), "clikc_armlet");
      continue;
    }
    if (how == "watched") {
      // Panel 1 is already showing, so two calls bring panels 2 and 3 and the third call finishes
      // the flashback. The skipped case reaches the same finish through `end` from panel 1.
      fb->next();
      fb->next();
      EXPECT_EQ(fb->panels, (std::vector<int>{1, 2, 3}));
      fb->next();
    } else if (!real) {
      fb->end();
    }
    if (fb) {
      EXPECT_EQ(fb->hides, 1);
    }
    c.env->Advance(0.6);
    EXPECT_EQ(c.Zoom(), "zz_treasury") << "the treasury opens again through its gate";
    EXPECT_FALSE(c.Done("get_diamond"));
    // The spy goes in after the treasury has reopened and before the diamond flies to the bar. The
    // count of one covers the 1.3 s that follow, and the text must match the item, its source
    // object and the trailing nil.
    svtest::Spy inv("interface", {"InventoryItemAdd"});
    c.env->Advance(1.3);
    EXPECT_EQ(inv.count("InventoryItemAdd(inv_diamond, spr_treasury_diamond, nil)"), 1u) << inv.calls().size();
    c.env.Settle();
    for (const char* e : {"clk_preflashback1", "clk_flashback1", "get_diamond"}) EXPECT_TRUE(c.Done(e)) << e;
    EXPECT_EQ(c.Zoom(), "") << "closed whether complete or not";
    EXPECT_FALSE(eng::O("gzz_cave_treasury").visible()) << "all seven of its events are done";
    EXPECT_EQ(eng::O("spr_cave_armlet_small_b").alpha(), 1);
    EXPECT_EQ(eng::O("spr_cave_armlet_small").alpha(), 0);
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
    if (real) {
      EXPECT_FALSE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
    }
    // The reopening showed the first touch again; the diamond puts it away,
    // as a reload does.
    auto zones = [] {
      // Builds one text from the state of both zones: "v" or "-" for visible, then "i" or "-" for
      // input, or "gone" when the object does not exist. A visible zone without input reads " v-
      // ". Comparing the whole text catches a difference in either zone.
      std::string out;
      for (const char* z : {"gfx_treasury_clk_preflashback1_zone", "gfx_treasury_clk_flashback1_zone"}) {
        eng::Obj o(z);
        out += std::string(z) + (o.exists() ? (o.visible() ? " v" : " -") + std::string(o.input() ? "i " : "- ") : " gone ");
      }
      return out;
    };
    // Taken before the reload, so the state reached by playing can be compared with the one
    // rebuilt from the save. The two paths must agree.
    const std::string live = zones();
    EXPECT_FALSE(eng::O("gfx_treasury_clk_preflashback1_zone").visible());
    c.Reload();
    EXPECT_EQ(zones(), live);
  }
}

TEST(Cave, TheGlassComesWithTheShawlAndTheCodeSlotWaitsForCupAndGlassInEitherOrder) {
  // The cup and the shawl can be done in either order, so both orders run. The code zone has to
  // stay shut after the first step and open after the second, whichever step that was.
  for (bool cup_first : {true, false}) {
    SCOPED_TRACE(cup_first ? "cup first" : "shawl first");
    Cave c;
    c.OpenZoom("gzz_cave_chest");
    // The checks live inside the step, so they hold in both orders: the glass must come along with
    // the shawl whether or not the cup has been taken.
    auto shawl = [&c] {
      eng::Call("rm_cave", "use_shawl", {"inv_shawl"});
      c.env.Settle();
      EXPECT_TRUE(c.Done("use_shawl"));
      EXPECT_TRUE(c.Done("get_glass")) << "the glass is taken without a click";
      EXPECT_FALSE(eng::O("spr_chest_glass_b").visible());
      EXPECT_EQ(eng::O("obj_chest_shawl").alpha(), 0);
    };
    auto cup = [&c] {
      eng::Call("rm_cave", "get_cup1");
      c.env.Settle();
      EXPECT_FALSE(eng::Exists("spr_cave_cup1"));
    };
    if (cup_first) cup(); else shawl();
    EXPECT_FALSE(eng::O("gfx_chest_code_zone").input()) << "one of the two is not enough";
    if (cup_first) shawl(); else cup();
    EXPECT_TRUE(eng::O("gfx_chest_code_zone").input() && eng::O("gfx_chest_code_zone").visible());
    EXPECT_EQ(c.Zoom(), "zz_chest");
  }
}

TEST(Cave, AWonSecretsSceneLeavesTheCaveWithoutItsGateAfterAReloadTooAndTheFireplaceKeepsItsGate) {
  Cave c;
  // The key's use opens the secrets gate and the win takes it away again. The check is repeated
  // after a reload, because there the gate's state is rebuilt from the finished events.
  c.Mark({"use_secretkey"});
  EXPECT_TRUE(eng::O("gho_cave_secrets").input());
  c.Mark({"win_secrets"});
  EXPECT_FALSE(eng::O("gho_cave_secrets").visible() || eng::O("gho_cave_secrets").input());
  c.Reload();
  EXPECT_FALSE(eng::O("gho_cave_secrets").visible() || eng::O("gho_cave_secrets").input());
  EXPECT_TRUE(c.Done("opn_cave"));
  // The fireplace holds a note the cave never releases: it never completes.
  c.OpenZoom("gzz_cave_fireplace");
  // The fireplace's listed events are marked except the star, which is then taken by a real call.
  // That last pick-up is the moment when a completed zoom-in would close and lose its gate.
  c.Mark({"use_spoke", "get_ember", "use_angelfigurine", "clk_angelfigurinetouch", "get_guardkey"});
  eng::Call("rm_cave", "get_star1");
  c.env.Settle();
  EXPECT_EQ(c.Zoom(), "zz_fireplace");
  EXPECT_TRUE(eng::O("gzz_cave_fireplace").visible());
}

// A level load replays in story order: an item's pick-up must come before
// its use, or the use's removal would be undone by the later pick-up.
TEST(Cave, TheStoryOrderHasEveryEventAndPutsEachPickUpBeforeItsUse) {
  const std::vector<std::string>& names = game::MainProgressNames();
  // Gives the index of a name in the story order. A name that is not in the list gets
  // names.size(), which is past every real index; the first loop relies on this to report a
  // missing event.
  auto at = [&names](const std::string& ev) {
    return std::find(names.begin(), names.end(), ev) - names.begin();
  };
  for (const std::string& ev : kEvents) EXPECT_LT(at(ev), ptrdiff_t(names.size())) << ev;
  const std::pair<const char*, const char*> before[] = {
      {"get_goldpendant", "use_goldpendant"}, {"get_secretkey", "use_secretkey"}, {"win_secrets", "use_shawl"},
      {"get_rose5", "use_rose"},              {"use_rose", "clk_preflashback1"}, {"clk_flashback1", "get_diamond"},
      {"get_diamond", "use_diamond"},         {"get_code", "use_code"},          {"get_spoke", "use_spoke"},
      {"get_angelfigurine", "use_angelfigurine"}, {"win_chestminiho", "use_goldhorse"}, {"get_ember", "use_ember"},
      {"get_unlittorch", "use_unlittorch"},   {"get_glass", "use_glass"},        {"get_cup1", "use_cup1"},
      {"get_guardkey", "use_guardkey"},       {"get_star1", "use_star1"},        {"get_rune2", "use_rune2"}};
  // Pairs are compared by index only, so other events may stand between the two. Some names belong
  // to other rooms, since an item picked up here can be used elsewhere and the reverse.
  for (const auto& [a, b] : before) EXPECT_LT(at(a), at(b)) << a << " before " << b;
}

// --- the dial lock ---

struct Dial : Cave {
  // The order matters: the events that lead up to the dial are marked first, then the zoom-in is
  // opened, and only then is the game started and left to settle at its resting pointer.
  Dial() {
    Mark({"get_cup1", "use_shawl", "get_glass", "use_code"});
    OpenZoom("gzz_cave_chest");
    eng::Call("rm_cave", "win_chest_start_game");
    env.Settle();
  }
  game::ChestDial& dial() { return *chest().dial(); }
  eng::Point2 Centre() { return eng::O("spr_chest_mmg_pointer").world(); }
  // Presses the pointer, turns it through the pointer angles (degrees) in
  // drag events, and drops it unless `hold`.
  void Turn(const std::vector<double>& degrees, bool hold = false) {
    const eng::Point2 c = Centre();
    env->input().MoveTo(c);
    env->input().Down(c);
    const double from = dial().state.pointer;
    for (double d : degrees) {
      // A wrong move or the last digit ends the drag in the middle of the list. The remaining
      // angles are then dropped, as there is nothing left to move.
      if (!env->input().dragged()) break;
      const double a = d * std::numbers::pi / 180 - from;
      env->input().DragMove({c.x + 100 * std::cos(a), c.y - 100 * std::sin(a)});
    }
    // With `hold` the button stays down, so a test can tell an effect of the move from an effect
    // of the release.
    if (!hold && env->input().dragged()) env->input().Drop(env->input().cursor());
  }
  // Dense events from one pointer angle to another, plus one: each event
  // reads the position the one before left.
  static std::vector<double> Sweep(double from, double to) {
    std::vector<double> out;
    // Steps of 5 degrees are small against the 45 degrees of one position, so no position is
    // jumped over. Sweep(0, 33.8) gives 0, 5, ... 30, 33.8 and 33.8 again; the repeated end lets
    // the game read the final position.
    const double step = to > from ? 5 : -5;
    for (double d = from; step > 0 ? d <= to : d >= to; d += step) out.push_back(d);
    out.push_back(to);
    return out;
  }
  // Joins two sweeps into one list, so that a turn back happens within a single drag and without a
  // release in between.
  static std::vector<double> Then(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST(DialLock, PositionsAndRestAnglesFollowTheTable) {
  struct Case {
    double degrees;
    int position;
  } cases[] = {{0, 1}, {22.4, 1}, {22.5, 8}, {67.5, 7}, {180, 5}, {292.5, 2}, {337.4, 2}, {337.5, 1}, {360, 1}};
  for (const Case& k : cases)
    EXPECT_EQ(game::DialPosition(k.degrees * std::numbers::pi / 180), k.position) << k.degrees;
  // Each rest angle must read back as its own position. The angles are not exact multiples of 45
  // degrees: position 5 rests at about 180.1 and position 2 at about 316.5, both well inside their
  // ranges.
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(game::DialPosition(game::DialRestAngle(p)), p) << p;
  EXPECT_NEAR(game::DialRestAngle(5), 3.143185, 1e-6);
  EXPECT_NEAR(game::DialRestAngle(2), 5.523185, 1e-6);
}

// The first digit is 6, reached through 2, 3, 4 and 5. The cases break this one at a time: letting
// go at 5, setting off the other way to 8, jumping from 1 to 3, and turning back from 3 to 2.
TEST(DialLock, SweepsEnterDigitsAndAnyOtherMoveOrAWrongReleaseResetsTheLock) {
  struct Case {
    const char* name;
    std::vector<double> degrees;  // pointer angles, from the rest at 0
    bool hold;
    std::array<int, 6> seq;  // after it (and its drop)
    int step;
  } cases[] = {
      // 1, 2, 3, 4, 5, 6: the first digit.
      {"1 to 6, held", Dial::Sweep(360, 135), true, {6, 0, 0, 0, 0, 0}, 2},
      {"1 to 6, released", Dial::Sweep(360, 135), false, {6, 0, 0, 0, 0, 0}, 2},
      {"released at 5", Dial::Sweep(360, 180), false, {0, 0, 0, 0, 0, 0}, 1},
      {"1 to 8", Dial::Sweep(0, 45), false, {0, 0, 0, 0, 0, 0}, 1},
      {"a jump of two", {360, 355, 270, 265}, false, {0, 0, 0, 0, 0, 0}, 1},
      // Back from 3 to 2: reset at once, and again by the drop away from 1.
      {"back again", Dial::Then(Dial::Sweep(360, 265), Dial::Sweep(265, 320)), false, {0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Dial d;
    // Sounds already present when the turn begins are remembered by id, so only those started by
    // the turn are counted.
    std::set<uint64_t> before;
    for (const auto& snd : eng::E().runtime().Sounds()) before.insert(snd.id);
    d.Turn(k.degrees, k.hold);
    size_t resets = 0;
    for (const auto& snd : eng::E().runtime().Sounds())
      resets += !before.count(snd.id) && snd.path.find("/aud_mmg_move2") != std::string::npos;
    // An empty first digit in the expected sequence marks a case that must reset. A wrong move
    // ends the drag, so Turn drops nothing afterwards and the sound must not come a second time.
    EXPECT_EQ(resets, k.seq[0] == 0 ? 1u : 0u) << "a reset sounds once";
    EXPECT_EQ(d.dial().state.seq, k.seq);
    EXPECT_EQ(d.dial().state.step, k.step);
    // `step` is the number of the digit to enter next, so 2 means that one digit is in. The record
    // is already written in the held case, before any release.
    if (k.step == 2) {
      EXPECT_EQ(eng::O("spr_chest_mmg_light_1_1").alpha(), 1);
      EXPECT_EQ(d.Saved("win_chest")["step"], 2);
    }
    const bool wrong = k.seq[0] == 0;
    if (wrong) {
      EXPECT_EQ(d.env->input().dragged(), nullptr) << "a wrong move or release ends the drag";
      d.env.Settle();
      EXPECT_NEAR(eng::O("spr_chest_mmg_pointer").angle(), 0, 1e-9) << "the pointer turns back";
      EXPECT_EQ(eng::O("spr_chest_mmg_light_1_1").alpha(), 0);
      // The reset is saved as well, so a reload after a mistake does not bring back digits that
      // the player has lost.
      EXPECT_EQ(d.Saved("win_chest"), (eng::Json{{"seq", {0, 0, 0, 0, 0, 0}}, {"pointer", 0.0}, {"step", 1}}));
    }
    EXPECT_FALSE(d.Done("win_chest"));
  }
}

TEST(DialLock, ThreeDigitsComeBackAfterAReloadAndTheSixthOpensTheChestWithTheRecordBackToDefault) {
  Dial d;
  // Plants three entered digits directly: step 4 is next, and the pointer rests on the third
  // digit, 5. The first three sweeps are covered by the saved state, which leaves the reload and
  // the last three digits to test.
  d.dial().state = {{6, 2, 5, 0, 0, 0}, game::DialRestAngle(5), 4};
  d.dial().Save();
  d.Reload();
  d.OpenZoom("gzz_cave_chest");
  eng::Call("rm_cave", "win_chest_start_game");
  d.env.Settle();
  // A light is named by its place and its digit's number, here the same n. Only the first three
  // may be lit after the reload.
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(eng::O("spr_chest_mmg_light_" + std::to_string(n) + "_" + std::to_string(n)).alpha(), n <= 3 ? 1 : 0);
  EXPECT_NEAR(eng::O("spr_chest_mmg_pointer").angle(), 3.143185, 1e-6);
  // 5, 6, 7, 8, 1 enters the fourth; 1, 8 the fifth; 8, 1, 2, 3 the sixth.
  d.Turn(Dial::Sweep(180.1, 0));
  EXPECT_EQ(d.dial().state.step, 5);
  // The fifth digit goes the other way: from 0 the angle rises past 22.5, which is position 8.
  // Each of these turns ends with a release on the right digit, and that keeps what was entered.
  d.Turn(Dial::Sweep(0, 33.8));
  EXPECT_EQ(d.dial().state.step, 6);
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  // The sweep runs through 0 into negative angles, where -91 is the same as 269 and so position 3.
  // It is held on purpose: the drag must be over because of the sixth digit and not because Turn
  // let go.
  d.Turn(Dial::Sweep(33.8, -91), true);
  EXPECT_EQ(d.env->input().dragged(), nullptr) << "the sixth digit ends the drag";
  EXPECT_EQ(d.dial().state.seq, game::kDialCode);
  // Step 7 is one past the last digit. The win is now playing, and the input stays locked until
  // the chest has opened.
  EXPECT_EQ(d.dial().state.step, 7);
  EXPECT_EQ(d.dial().phase(), game::MmgPhase::Winning);
  EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
  d.env.Settle();
  EXPECT_TRUE(d.Done("win_chest"));
  EXPECT_EQ(sounds.count("SoundSfx(aud_opn_chest)"), 1u);
  // The finished game leaves the default record behind; the win itself is kept by the event being
  // done.
  EXPECT_EQ(d.Saved("win_chest"), (eng::Json{{"seq", {0, 0, 0, 0, 0, 0}}, {"pointer", 0.0}, {"step", 1}}));
  EXPECT_FALSE(eng::Exists("gfx_chest_win_chest_zone"));
  EXPECT_FALSE(eng::Exists("spr_cave_code"));
  EXPECT_EQ(eng::O("spr_cave_open_chest").alpha(), 1);
  EXPECT_TRUE(eng::O("spr_chest_unlittorch").input());
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  EXPECT_EQ(d.Zoom(), "zz_chest") << "the torch and the small game remain";
}

TEST(DialLock, TheHintMarksThePointerAndTheNextTargetWhileOpenAndTheZoneWhileClosed) {
  Dial d;
  svtest::Spy hints("common_impl", {"HintShowAnm"});
  eng::Call("rm_cave", "win_chest_hint");
  // With nothing entered, the next target is position 6, the first digit, so the second hint goes
  // to that light.
  EXPECT_EQ(hints.calls(), (std::vector<std::string>{"HintShowAnm(obj_chest_mmg_pointer_hint)",
                                                     "HintShowAnm(spr_chest_mmg_light_6)"}));
  // The button is enabled by hand so that the click is taken at this point. Closing the dial's
  // view must switch the hint from its parts to the zone that opens it.
  eng::O("obj_chest_quit").enable(true);
  d.env.Click("obj_chest_quit");
  d.env.Settle();
  EXPECT_FALSE(eng::O("obj_chest_win_chest_zoom").visible());
  hints.clear();
  eng::Call("rm_cave", "win_chest_hint");
  EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(gfx_chest_win_chest_zone)"});
}

// A record needs six whole digits in range, a numeric pointer and a step within the game. One
// wrong part rejects the whole of it: a digit 9, a digit 0.5, a pointer given as text, step 8 or
// no step at all each give the default state.
TEST(DialLock, ASavedStateIsTakenOnlyInItsShape) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{R"({"seq":[6,2,0,0,0,0],"pointer":5.523185,"step":3})", true},
               {R"({"seq":[0,0,0,0,0,0],"pointer":0,"step":1})", true},
               {R"({"seq":[0,0,0,0,0],"pointer":0,"step":1})", false},
               {R"({"seq":[9,0,0,0,0,0],"pointer":0,"step":1})", false},
               {R"({"seq":[0.5,0,0,0,0,0],"pointer":0,"step":1})", false},
               {R"({"seq":[0,0,0,0,0,0],"pointer":"0","step":1})", false},
               {R"({"seq":[0,0,0,0,0,0],"pointer":0,"step":8})", false},
               {R"({"seq":[0,0,0,0,0,0],"pointer":0})", false},
               {R"([0,0,0])", false}};
  Dial d;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    d.Saved("win_chest") = eng::Json::parse(k.text);
    eng::Call("rm_cave", "win_chest_load");
    if (k.ok)
      EXPECT_EQ(d.dial().state.step, eng::Json::parse(k.text)["step"].get<int>());
    else
      EXPECT_EQ(d.dial().state, game::DialState{});
  }
  // JSON text has no way to write a NaN, so this record is built in code. A pointer that is not a
  // number must fall back to the default as well.
  d.Saved("win_chest") = {{"seq", {0, 0, 0, 0, 0, 0}}, {"pointer", std::nan("")}, {"step", 1}};
  eng::Call("rm_cave", "win_chest_load");
  EXPECT_EQ(d.dial().state, game::DialState{});
}

// --- the chest's small hidden-object game ---

struct Chest : Cave {
  // Taking the torch is what starts the small game, so it is called for real with the zoom-in open
  // instead of being marked as done.
  Chest() {
    Mark({"get_cup1", "use_shawl", "get_glass", "use_code", "win_chest"});
    OpenZoom("gzz_cave_chest");
    eng::Call("rm_cave", "get_unlittorch");
    env.Settle();
  }
  game::ChestHo& ho() { return *chest().ho(); }
  // Settling after each click lets one find finish before the next begins. Tests that look at
  // moments inside a find have to click without it.
  void Find(const std::string& obj) {
    env.Click(obj);
    env.Settle();
  }
};

TEST(ChestGame, TheTorchStartsItAndTaskALeavesItsLockOnlyThroughTheFindOfEAndItsControl) {
  Chest c;
  // The lock of "a" counts down: 2 is locked, 1 means its control is offered, 0 is free. Finding
  // "e" takes it from 2 to 1 and clicking the control from 1 to 0. The other keys start at 0 and
  // are open from the beginning.
  EXPECT_EQ(c.Saved("win_chestminiho"), (eng::Json{{"find", eng::Json::object()},
                                                   {"unmark", {{"a", 2}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0},
                                                               {"f", 0}}}}));
  EXPECT_EQ(eng::O("spr_chest_task_panel").alpha(), 1);
  EXPECT_TRUE(eng::O("obj_chest_ho_root").input());
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  c.Find("spr_chest_a");
  EXPECT_FALSE(c.ho().found("a")) << "a locked task takes no clicks";
  c.Find("spr_chest_e");
  EXPECT_TRUE(c.ho().found("e"));
  EXPECT_EQ(c.ho().unmark("a"), 1);
  EXPECT_TRUE(eng::O("obj_chest_a_unmark").visible() && eng::O("obj_chest_a_unmark").input());
  EXPECT_FALSE(eng::O("obj_chest_e").input()) << "a find takes its companion's input too";
  c.Find("obj_chest_a_unmark");
  EXPECT_EQ(c.ho().unmark("a"), 0);
  EXPECT_FALSE(eng::Exists("obj_chest_a_unmark"));
  EXPECT_EQ(c.Saved("win_chestminiho")["unmark"]["a"], 0);
  // "e" found again, through its companion or its own find, locks nothing.
  eng::O("obj_chest_e").input(true).alpha(1).active(true);
  // Its companion was switched on again by hand, so the click is really taken. A repeated find of
  // "e" must not set the lock of "a" back to 1 once it is 0.
  c.Find("obj_chest_e");
  EXPECT_EQ(c.Saved("win_chestminiho")["unmark"]["a"], 0);
  c.Find("spr_chest_a");
  EXPECT_TRUE(c.ho().found("a"));
}

TEST(ChestGame, TheHintLeadsToEWhileALocksAndToTheControlOnceItIsOffered) {
  // The hint can depend on the random generator, so several seeds are tried. With b, c, d and f
  // found, only "a" and "e" remain, and the locked "a" must not come up with any of them.
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    Chest c;
    for (const char* k : {"spr_chest_b", "spr_chest_c", "spr_chest_d", "spr_chest_f"}) c.Find(k);
    c.env->random().Seed(seed);
    svtest::Spy hints("common_impl", {"HintShowAnm"});
    eng::Call("rm_cave", "win_chestminiho_hint");
    EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(spr_chest_e)"});
    c.Find("spr_chest_e");
    hints.clear();
    eng::Call("rm_cave", "win_chestminiho_hint");
    EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(obj_chest_a_unmark)"});
  }
}

TEST(ChestGame, ThreeFindsComeBackAfterAReloadAndTheSixthGivesTheHorseOnlyWhenTheDialogCloses) {
  Chest c;
  for (const char* k : {"spr_chest_b", "spr_chest_c", "spr_chest_d"}) c.Find(k);
  c.Reload();
  c.OpenZoom("gzz_cave_chest");
  for (const char* k : {"b", "c", "d"}) {
    // Finds restored from the save have to be both invisible and deaf to input. "e" is still open
    // and "a" still locked, so the lock survives the reload as well.
    EXPECT_EQ(eng::O(std::string("spr_chest_") + k).alpha(), 0) << k;
    EXPECT_FALSE(eng::O(std::string("spr_chest_") + k).input()) << k;
  }
  EXPECT_EQ(eng::O("obj_chest_c_2").alpha(), 0);
  EXPECT_FALSE(eng::Exists("spr_chest_b_sh"));
  EXPECT_TRUE(eng::O("spr_chest_e").input());
  EXPECT_FALSE(eng::O("spr_chest_a").input());
  c.env.Settle();
  EXPECT_EQ(eng::O("spr_chest_task_panel").alpha(), 1) << "the panel shows on the next opening";
  // Closing removes the panel at once.
  game::CommonImpl::Get()->CloseSubRoom();
  c.env.Settle();
  EXPECT_FALSE(eng::O("spr_chest_task_panel").parent().exists());
  c.OpenZoom("gzz_cave_chest");
  // The order is forced by the lock: "e" offers the control, the control frees "a", and only then
  // is a click on "a" counted.
  for (const char* k : {"spr_chest_e", "obj_chest_a_unmark", "spr_chest_a"}) c.Find(k);
  svtest::Spy inv("interface", {"InventoryItemAdd"});
  // Clicked without settling, since the closing is timed: 0.2 s after the sixth find the zoom-in
  // is still there, and at 0.4 s it has gone.
  c.env.Click("spr_chest_f");
  c.env->Advance(0.2);
  EXPECT_EQ(c.Zoom(), "zz_chest");
  c.env->Advance(0.2);
  EXPECT_EQ(c.Zoom(), "") << "the zoom-in closes 0.3 s after the sixth find";
  EXPECT_TRUE(c.Done("win_chestminiho"));
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_goldhorse, spr_chest_goldhorse)"), 0u) << "only once the dialog closes";
  c.env.Settle();
  eng::Call("common_impl", "DialogHo_Hide");
  c.env.Settle();
  // The event is done when the zoom-in closes, but the horse is handed over by the dialog's
  // hiding. The two are separate steps and must not be merged.
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_goldhorse, spr_chest_goldhorse)"), 1u);
  EXPECT_FALSE(eng::O("gzz_cave_chest").visible()) << "every event of the chest is done";
  // A second close of a dialog, or a bot's call, gives nothing more.
  eng::Call("rm_cave", "win_chestminiho");
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_goldhorse, spr_chest_goldhorse)"), 1u);
}

TEST(ChestGame, ASavedStateIsTakenOnlyInItsShape) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{R"({"find":{"b":true},"unmark":{"a":1}})", true},
               {R"({"find":{},"unmark":{"a":0,"b":0}})", true},
               {R"({"find":{"g":true},"unmark":{}})", false},
               {R"({"find":{"b":false},"unmark":{}})", false},
               {R"({"find":{"b":1},"unmark":{}})", false},
               {R"({"find":{},"unmark":{"a":3}})", false},
               {R"({"find":{},"unmark":{"b":2}})", false},
               {R"({"find":[],"unmark":{}})", false},
               {R"({"unmark":{}})", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Cave c;
    // The torch is marked as taken and the record planted before the zoom-in opens, so the game
    // starts from the planted record and not from one of its own.
    c.Mark({"win_chest", "get_unlittorch"});
    c.Saved("win_chestminiho") = eng::Json::parse(k.text);
    c.OpenZoom("gzz_cave_chest");
    game::ChestHo& ho = *c.chest().ho();
    // A find is expected only if the record is accepted and its text contains it. Known keys with
    // the value true pass; the key "g", a false, a 1 or a list in place of the table do not.
    EXPECT_EQ(ho.found("b"), k.ok && std::string(k.text).find("\"b\":true") != std::string::npos);
    // A rejected record leaves "a" locked at 2, and an accepted one gives its own value, 1 or 0
    // here. The limit differs by key: "a" may be 2 but not 3, while 2 is too much for "b".
    EXPECT_EQ(ho.unmark("a"), k.ok ? eng::Json::parse(k.text)["unmark"].value("a", 2) : 2);
  }
}

}  // namespace
