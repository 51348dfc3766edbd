/*
 * Drops inventory items on a made-up level and checks where each drop leads: to the way into the
 * use place, the item's action, an extra reaction or the wrong-use reply. ToDropLevel writes the
 * hint records that tie an item to its place and gate, starts the level and then creates the
 * objects; Drop puts item and cursor on one point and calls UseItem. The actions write "called: "
 * lines to the trace, which tests compare with what they expect. The last tests cover the
 * compound-item view, the removal of used-up items and AnimPlay.
 */
#include "game/levels/common/use_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/room/room.h"
#include "tests/game/services2/services2_env.h"

namespace {

using game::CommonImpl;
using game::HintRecord;

// The level's inventory logic, with its extra drop reactions only.
class FxLevelInv : public eng::Module, public game::LevelInvUseAdd {
 public:
  // Registered as level_inv, the module on which a drop in the bag's view calls its action.
  FxLevelInv() : eng::Module("level_inv") {}
};

// Screen points, while objects in a room are placed from its centre at 512, 384. The puzzle gate
// at -300, -250 is thus at 512 - 300 = 212 and 384 - 250 = 134, and the slot at 200, 0 is at 712,
// 384. Moving an object below means changing its point here too.
constexpr eng::Point2 kDoor{812, 384}, kKeyZone{212, 384}, kBoxGate{512, 584}, kPuzzleGate{212, 134},
    kCoinInBox{512, 350}, kSlot{712, 384}, kBag{900, 720}, kBagSlot{512, 384}, kNowhere{60, 700};

// The hall holds a door for the key, the box zoom-in holds the coin's place,
// the puzzle mini-game a slot for the gem, the bag's view a slot for the
// glass; the lamp's action was never written.
void ToDropLevel(qvtest::GameEnv& env) {
  // The hooks come before StartLevel and the objects after it, since their parent rooms must exist
  // by then.
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "mg_fxpuzzle"};
  env.hooks().events = {"opn_fxhall", "use_fxkey",    "use_fxcoin",  "use_fxgem",
                        "use_fxlamp", "opn_fxpuzzle", "win_fxpuzzle"};
  env.hooks().init["rm_fxhall"] = [] {
    auto& hint = CommonImpl::Get()->hint;
    // After the item come the use place and its room, then the zoom-in or mini-game that holds the
    // place and the gate leading there. The last two stay empty here because the door is in the
    // room itself.
    hint["use_fxkey"] = HintRecord{"use", "", "inv_fxkey", "gfx_fxhall_door", "rm_fxhall", "", "", {}};
    hint["use_fxcoin"] =
        HintRecord{"use", "", "inv_fxcoin", "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
    hint["use_fxgem"] =
        HintRecord{"use", "", "inv_fxgem", "gfx_fxpuzzle_slot", "rm_fxhall", "mg_fxpuzzle", "gmg_fxhall_fxpuzzle", {}};
    // Has a record but no use_fxlamp handler on the hall, which gives the one case that expects a
    // script error.
    hint["use_fxlamp"] = HintRecord{"use", "", "inv_fxlamp", "gfx_fxhall_key", "rm_fxhall", "", "", {}};
    // For a compound item the gate is the item itself in the bar, and the place that holds the
    // slot is its view.
    hint["use_fxglass"] =
        HintRecord{"use", "", "inv_fxglass", "gfx_fxbag_slot", "inv_complex_inv", "inv_complex_fxbag", "inv_fxbag", {}};
    // The coin's place is in the zoom-in, yet its action belongs to the hall beneath; the
    // mini-game has its action on its own module.
    sv2::Traced("rm_fxhall", "use_fxkey");
    sv2::Traced("rm_fxhall", "use_fxcoin");
  };
  env.hooks().init["mg_fxpuzzle"] = [] { sv2::Traced("mg_fxpuzzle", "use_fxgem"); };
  env.StartLevel();
  eng::Create(eng::Kind::Sprite, "gmg_fxhall_fxpuzzle", eng::O("rm_fxhall")).pos(-300, -250).size(80, 80).input(true);
  eng::Create(eng::Kind::Sprite, "gfx_fxpuzzle_slot", eng::O("mg_fxpuzzle")).pos(200, 0).size(80, 80).input(true);
  // No position is given, because Drop moves the item to the point under test.
  for (const char* item : {"inv_fxkey", "inv_fxcoin", "inv_fxgem", "inv_fxlamp", "inv_fxrope", "inv_fxglass"})
    eng::Create(eng::Kind::Sprite, item, eng::InterfaceRoot()).size(40, 40);
  // The bag in the inventory bar, and its view, not opened yet.
  eng::Create(eng::Kind::Sprite, "inv_fxbag", eng::InterfaceRoot()).pos(kBag.x, kBag.y).size(60, 60).input(true);
  // Created without a parent, so it is not part of the interface until OpenBag attaches it.
  eng::Obj view = eng::Create(eng::Kind::Sprite, "inv_complex_fxbag").pos(512, 384).size(600, 400).input(true);
  eng::Create(eng::Kind::Sprite, "gfx_fxbag_slot", view).size(80, 80).input(true);
  // The registry takes ownership; the plain pointer is kept just to fill in the reactions below.
  auto* inv = static_cast<FxLevelInv*>(env->modules().Put(std::make_unique<FxLevelInv>()));
  sv2::Traced("level_inv", "use_fxglass");
  // One reaction of each kind: a function to call, a text to show ("fxrope_no" appears as
  // bbt_fxrope_no) and an empty one, which does nothing but still spares the player the wrong-use
  // reply.
  inv->use_add["inv_fxrope"] = {
      {"gfx_fxhall_door", std::function<void()>([] { eng::Log("called: level_inv.rope_on_door()"); }), ""},
      {"gfx_fxhall_key", std::string("fxrope_no"), ""},
      {"gzz_fxhall_fxbox", {}, ""},
  };
}

// The compound-item view of the bag, fully shown.
void OpenBag() {
  // An open view takes both steps: the object attached under the interface, so a drop can hit its
  // slot, and a widget that reports it on screen by name.
  eng::O("inv_complex_fxbag").attach(eng::InterfaceRoot());
  sv2::StandIn& widget = sv2::AddStandIn("int_complex_inv", {"IsOnScreen", "GetCurrentName"}, sv2::NewLog());
  widget.answers["IsOnScreen"] = [](const eng::Args&) { return eng::Value(true); };
  widget.answers["GetCurrentName"] = [](const eng::Args&) { return eng::Value("inv_complex_fxbag"); };
}

// Item and cursor are moved together, so the drop point is the same whichever of the two is read.
// It does not settle; the caller does that when a place has to open.
void Drop(qvtest::GameEnv& env, const std::string& item, eng::Point2 at) {
  eng::O(item).pos(at.x, at.y);
  env->input().MoveTo(at);
  eng::Call("common_impl", "UseItem", {item});
}

// Lets the loop call the setup of a case without testing for null.
void NoSetup() {}
// Without input the coin's place cannot take the item, so the gate must not lead there either and
// the drop counts as wrong.
void BlockCoinPlace() { eng::O("gfx_fxbox_coin").input(false); }
void KeyUsed() { game::cmn().SetEventDone("use_fxkey"); }
void NoteOpen() { CommonImpl::Get()->UseItemLock = true; }

TEST(UseItem, DropsFindTheirRecordOrGetTheWrongUseReply) {
  struct Case {
    const char* what;
    const char* place;  // where the player is: a room, or the box zoom-in over the hall
    void (*setup)();
    const char* item;
    eng::Point2 at;
    std::vector<std::string> actions;
    // The room expected on screen. It stays the hall while a zoom-in is open over it; the zoom-in
    // is checked separately in the next field.
    const char* shown;
    const char* zz;
    const char* remark;  // the start of the black-bar text shown, "" for none
    bool wrong;
    // The number of script errors the drop itself adds to the trace.
    size_t errors;
  };
  // Only the start of the name, because the reply changes from one wrong use to the next.
  const char* const kWrong = "bbt_wrongapply_";
  // clang-format off
  const Case cases[] = {
      {"way-in gate of a zoom-in", "rm_fxhall", NoSetup, "inv_fxcoin", kBoxGate, {}, "rm_fxhall", "zz_fxbox", "", false,
       0},
      {"way-in gate of a mini-game", "rm_fxhall", NoSetup, "inv_fxgem", kPuzzleGate, {}, "mg_fxpuzzle", "", "", false,
       0},
      {"way-in gate while the use place takes no input", "rm_fxhall", BlockCoinPlace, "inv_fxcoin", kBoxGate, {},
       "rm_fxhall", "", kWrong, true, 0},
      {"way in through the compound item itself", "rm_fxhall", NoSetup, "inv_fxglass", kBag, {}, "rm_fxhall", "", "",
       false, 0},
      {"use place in a room", "rm_fxhall", NoSetup, "inv_fxkey", kDoor, {"rm_fxhall.use_fxkey(inv_fxkey)"},
       "rm_fxhall", "", "", false, 0},
      {"use place in a zoom-in", "zz_fxbox", NoSetup, "inv_fxcoin", kCoinInBox, {"rm_fxhall.use_fxcoin(inv_fxcoin)"},
       "rm_fxhall", "zz_fxbox", "", false, 0},
      {"use place in a mini-game", "mg_fxpuzzle", NoSetup, "inv_fxgem", kSlot, {"mg_fxpuzzle.use_fxgem(inv_fxgem)"},
       "mg_fxpuzzle", "", "", false, 0},
      {"use place in a compound-item view", "rm_fxhall", OpenBag, "inv_fxglass", kBagSlot,
       {"level_inv.use_fxglass(inv_fxglass)"}, "rm_fxhall", "", "", false, 0},
      {"a room's zone from inside a zoom-in", "zz_fxbox", NoSetup, "inv_fxkey", kDoor, {}, "rm_fxhall", "zz_fxbox",
       kWrong, true, 0},
      {"a room's zone while a compound-item view is open", "rm_fxhall", OpenBag, "inv_fxkey", kDoor, {}, "rm_fxhall",
       "", kWrong, true, 0},
      {"a zone of a room not on screen", "rm_fxyard", NoSetup, "inv_fxkey", kDoor, {}, "rm_fxyard", "", kWrong, true,
       0},
      {"an item whose action is done", "rm_fxhall", KeyUsed, "inv_fxkey", kDoor, {}, "rm_fxhall", "", kWrong, true, 0},
      {"every drop while a note is open", "rm_fxhall", NoteOpen, "inv_fxkey", kDoor, {}, "rm_fxhall", "", kWrong, true,
       0},
      {"an extra drop reaction that calls", "rm_fxhall", NoSetup, "inv_fxrope", kDoor, {"level_inv.rope_on_door()"},
       "rm_fxhall", "", "", false, 0},
      {"an extra drop reaction that remarks", "rm_fxhall", NoSetup, "inv_fxrope", kKeyZone, {}, "rm_fxhall", "",
       "bbt_fxrope_no", false, 0},
      {"an extra drop reaction of neither kind", "rm_fxhall", NoSetup, "inv_fxrope", kBoxGate, {}, "rm_fxhall", "", "",
       false, 0},
      {"a record whose action is missing", "rm_fxhall", NoSetup, "inv_fxlamp", kKeyZone, {}, "rm_fxhall", "", "", false,
       1},
      {"nothing there", "rm_fxhall", NoSetup, "inv_fxkey", kNowhere, {}, "rm_fxhall", "", kWrong, true, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    qvtest::GameEnv env;
    ToDropLevel(env);
    std::string place = c.place;
    // The level starts in the hall, so the zoom-in can be opened straight over it and the hall
    // itself needs no move.
    if (place == "zz_fxbox") {
      game::Common::Get()->GotoSubRoom("zz_fxbox");
    } else if (place != "rm_fxhall") {
      game::Common::Get()->GotoRoom(place);
    }
    env.Settle();
    // Runs once the place is open, so the entry cannot undo what it sets.
    c.setup();
    // Both spies are placed after the entry, so its sounds are not counted with those of the drop.
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    svtest::Spy bbt("interface", {"BBTShow"});
    // The trace goes back to the level start, so errors and actions are measured from these two
    // counts.
    const size_t errors = svtest::TracedCount(env, "Handle_Script_Error");
    const size_t called = sv2::TraceLines(env, "called: ").size();

    Drop(env, c.item, c.at);
    // A drop on a way in opens a zoom-in or changes the room, which must be over before the places
    // are compared.
    env.Settle();

    auto actions = sv2::TraceLines(env, "called: ");
    actions.erase(actions.begin(), actions.begin() + static_cast<long>(called));
    EXPECT_EQ(actions, c.actions) << c.what;
    EXPECT_EQ(game::Room::Get()->GetCurrent(), c.shown) << c.what;
    EXPECT_EQ(game::cmn().current_zz, c.zz) << c.what;
    EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_wrong_apply)"), c.wrong ? 1u : 0u) << c.what;
    std::string remark = c.remark;
    // No remark expected means that no black-bar text is shown at all, not just a different one.
    if (remark.empty()) {
      EXPECT_TRUE(bbt.calls().empty()) << c.what;
    } else {
      // Stops here when the count is wrong, because the next line reads the first entry.
      ASSERT_EQ(bbt.calls().size(), 1u) << c.what;
      // rfind with position 0 can match only at the very start, so this tests for a prefix.
      EXPECT_EQ(bbt.calls()[0].rfind("BBTShow(" + remark, 0), 0u) << c.what << ": " << bbt.calls()[0];
    }
    EXPECT_EQ(svtest::TracedCount(env, "Handle_Script_Error") - errors, c.errors) << c.what;
  }
}

TEST(UseItem, TheWayInOpensTheZoomInFromTheCursorWithoutTheAction) {
  qvtest::GameEnv env;
  ToDropLevel(env);
  Drop(env, "inv_fxcoin", kBoxGate);
  // Read before the environment settles, while the zoom-in still stands at the drop point.
  EXPECT_EQ(eng::O("zz_fxbox").x(), kBoxGate.x);
  EXPECT_EQ(eng::O("zz_fxbox").y(), kBoxGate.y);
  env.Settle();
  // A second drop on the same spot is now inside the open zoom-in, below its coin place.
  Drop(env, "inv_fxcoin", kCoinInBox);
  // The whole list is compared, from the level start on. One line after two drops shows that the
  // first, on the gate, called no action.
  EXPECT_EQ(sv2::TraceLines(env, "called: "), std::vector<std::string>{"rm_fxhall.use_fxcoin(inv_fxcoin)"});
}

// An item shown in the bar as a looping video with its sparkle: every drop
// that ends in an action, an extra reaction or the wrong-use reply stops
// both; the way in leaves them, since the item goes on to its place.
TEST(UseItem, DropsStopTheItemsOwnAnimationExceptOnTheWayIn) {
  struct Case {
    const char* what;
    const char* item;
    eng::Point2 at;
    bool stopped;
  } cases[] = {
      {"the action", "inv_fxkey", kDoor, true},
      {"an extra reaction that calls", "inv_fxrope", kDoor, true},
      {"an extra reaction that remarks", "inv_fxrope", kKeyZone, true},
      {"the wrong-use reply", "inv_fxkey", kNowhere, true},
      {"a refused drop", "inv_fxkey", kDoor, true},
      {"the way in", "inv_fxcoin", kBoxGate, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    ToDropLevel(env);
    // Chosen by its label, so renaming the case means changing this line too. Item and point are
    // those of the first case; only the lock differs.
    if (std::string(c.what) == "a refused drop") NoteOpen();
    // The level setup made this item a sprite. It has to go first, so that the video is the one
    // object found under the name.
    eng::O(c.item).del();
    eng::Obj video = eng::Create(eng::Kind::Video, c.item, eng::InterfaceRoot()).size(40, 40);
    video.video_play({}, true);
    // Drops the "inv_" prefix: inv_fxkey gives fxkey, and the sparkle is then named fx_fxkey.
    const std::string word = std::string(c.item).substr(4);
    eng::Obj fx = eng::Create(eng::Kind::Particles, "fx_" + word, eng::InterfaceRoot());
    // Stops the case if the video never ran, as its paused state would then prove nothing about
    // the drop.
    ASSERT_TRUE(video.video_playing());
    Drop(env, c.item, c.at);
    EXPECT_EQ(video.video_paused(), c.stopped);
    EXPECT_EQ(fx.active(), !c.stopped);
  }
}

// The compound item's view opens with the handlers waiting for it and
// clears the hint pointers; asked again while a view is open, it closes.
TEST(UseItem, ShowComplexItemOpensTheViewOrClosesTheOpenOne) {
  qvtest::GameEnv env;
  ToDropLevel(env);
  auto log = sv2::NewLog();
  // The last argument ties the handler to the bag's view. Queuing the event on the next line does
  // not run it; it waits until that view is opened.
  game::cmn().AddSubscriber("use_fxglass", [log] { log->push_back("handler"); }, "inv_complex_fxbag");
  game::cmn().AddSubscribersToQueue("use_fxglass");
  svtest::Spy view("interface", {"ComplexInvShow", "ComplexInvHide"});
  svtest::Spy hints("common_impl", {"DeleteHintFx"});
  eng::Call("common_impl", "ShowComplexItem", {"fxbag"});
  EXPECT_EQ(*log, std::vector<std::string>{"handler"});
  EXPECT_EQ(view.calls(), std::vector<std::string>{"ComplexInvShow(inv_complex_fxbag)"});
  EXPECT_EQ(hints.calls().size(), 1u);
  view.clear();
  // From here on the interface reports the bag's view as open, which turns the same call into a
  // close.
  eng::Mod("interface")->Def("GetCurrentComplexInv", [](const eng::Args&) -> eng::Value {
    return "inv_complex_fxbag";
  });
  eng::Call("common_impl", "ShowComplexItem", {"fxbag"});
  EXPECT_EQ(view.calls(), std::vector<std::string>{"ComplexInvHide()"});
  EXPECT_EQ(*log, std::vector<std::string>{"handler"}) << "no handler runs twice";
}

TEST(UseItem, AWrongUseNeverRepeatsItsRemark) {
  qvtest::GameEnv env;
  ToDropLevel(env);
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  svtest::Spy bbt("interface", {"BBTShow"});
  std::set<std::string> seen;
  // Same item and same empty spot each time, so nothing but the choice of remark can differ
  // between the drops.
  for (int i = 0; i < 24; ++i) Drop(env, "inv_fxkey", kNowhere);
  ASSERT_EQ(bbt.calls().size(), 24u);
  // Compares neighbours only: a remark may come back later, but not twice in a row.
  for (size_t i = 1; i < bbt.calls().size(); ++i) EXPECT_NE(bbt.calls()[i], bbt.calls()[i - 1]) << i;
  for (const auto& c : bbt.calls()) seen.insert(c);
  // The four different replies have all turned up within the 24 drops.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_wrong_apply)"), 24u);
}

TEST(UseItem, AnItemLeavesTheInventoryAfterItsLastUse) {
  struct Case {
    const char* what;
    std::vector<std::string> done;  // of the other uses
    // The use being made right now, named without "use_". It counts as done although its event may
    // not be marked yet.
    const char* exception;
    bool removed;
  };
  // With three uses a, b and c: when b is done and a is the exception, c is still open and the
  // item stays. With b and c done it goes. The exception fxwrench_z matches no use, so a stays
  // open and keeps the item until its own event is done.
  const Case cases[] = {
      {"the other uses open", {"use_fxwrench_b"}, "fxwrench_a", false},
      {"every other use done", {"use_fxwrench_b", "use_fxwrench_c"}, "fxwrench_a", true},
      {"an exception of no record counts as open", {"use_fxwrench_b", "use_fxwrench_c"}, "fxwrench_z", false},
      {"every use done, the exception included",
       {"use_fxwrench_a", "use_fxwrench_b", "use_fxwrench_c"},
       "fxwrench_z",
       true},
  };
  for (const Case& c : cases) {
    qvtest::GameEnv env;
    env.hooks().events = {"opn_fxhall", "use_fxwrench_a", "use_fxwrench_b", "use_fxwrench_c", "use_fxbolt"};
    env.hooks().init["rm_fxhall"] = [] {
      auto& hint = CommonImpl::Get()->hint;
      // Three records name the same item, which makes it one with several uses; the bolt below has
      // a single record.
      for (const char* u : {"a", "b", "c"})
        hint[std::string("use_fxwrench_") + u] = HintRecord{"use", "", "inv_fxwrench", "", "rm_fxhall", "", "", {}};
      hint["use_fxbolt"] = HintRecord{"use", "", "inv_fxbolt", "", "rm_fxhall", "", "", {}};
    };
    env.StartLevel();
    svtest::Spy inv("interface", {"InventoryItemRemove"});
    for (const auto& e : c.done) game::cmn().SetEventDone(e);
    // The item is given without "inv_" here and with it for the bolt below, and both must end in
    // the full name.
    eng::Call("common_impl", "ProcessMultiUseAll", {"fxwrench", c.exception});
    EXPECT_EQ(inv.calls(),
              c.removed ? std::vector<std::string>{"InventoryItemRemove(inv_fxwrench)"} : std::vector<std::string>{})
        << c.what;
    // Forgets the wrench's removal, if there was one, so the next check sees the bolt alone.
    inv.clear();
    // A single use removes its item at that use.
    eng::Call("common_impl", "ProcessMultiUseAll", {"inv_fxbolt", "fxbolt"});
    EXPECT_EQ(inv.calls(), std::vector<std::string>{"InventoryItemRemove(inv_fxbolt)"}) << c.what;
  }
}

// Each step must raise the count by exactly one, whether it has no names, a missing object or a
// real sequence, so an end that is lost or runs twice shows up.
TEST(UseItem, AnimPlayWithoutNamesRunsItsEndOnTheNextTick) {
  qvtest::GameEnv env;
  env.StartLevel();
  int ends = 0;
  game::ld().AnimPlay("", "", [&] { ++ends; });
  // The end must not run inside the call itself: a caller can still finish its own work before it.
  EXPECT_EQ(ends, 0);
  env->Frame();
  // One frame more than the end needs, so that a second run of it would be counted.
  env->Frame();
  EXPECT_EQ(ends, 1);
  // A missing object still lets the action go on.
  game::ld().AnimPlay("anm_fxhall_nothing", "open", [&] { ++ends; });
  env.Settle();
  EXPECT_EQ(ends, 2);
  // A sequence plays through, then ends.
  eng::Obj anm = eng::Create(eng::Kind::Anim, "anm_fxhall_door", eng::O("rm_fxhall"));
  game::ld().AnimPlay("anm_fxhall_door", "open", [&] { ++ends; });
  // Still playing with its end to come; the count rises only once the sequence is through.
  EXPECT_TRUE(anm.playing());
  env.Settle();
  EXPECT_EQ(ends, 3);
}

}  // namespace
