/*
 * Drives the hint button from click to outcome. Each case builds its own game environment, writes
 * the finished events before the level loads, arranges rooms, items or layers, and then installs
 * the spies, so that only calls made from there on are counted. A click is sent as an engine event
 * and judged by its effects: the pointer marks and their holder objects, the recharge and its
 * look, the dialogs, the sounds and the trace. Most tests are tables whose rows differ in the
 * finished events, which decide what action comes next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "game/shared/subroom/subroom.h"
#include "tests/game/services3/hint_env.h"

namespace {

using game::cmn;
using game::Common;
using game::CommonImpl;
using hintenv::Click;
using hintenv::HintSpies;
using hintenv::ShowHint;

// The targets at which a pointer runs: marked, with their holder.
std::set<std::string> Pointed() {
  std::set<std::string> out;
  // The map holds more than pointers: under "dialog" lies the event whose room the jump dialog
  // offers, so that key is skipped. A mark without its "obj_hint_" object is left out too, so an
  // empty result does not mean that the map is empty.
  for (const auto& [key, value] : ShowHint().items())
    if (key != "dialog" && eng::Exists("obj_hint_" + key)) out.insert(key);
  return out;
}

// Only names that begin with "zz_" open as a zoom-in over the current room; mini-games such as
// "mg_fxlock" and scenes such as "ho_fxshelf" are entered as rooms. Settling lets the transition
// finish, so a test that needs to click in the middle of one must not use this helper.
void Enter(qvtest::GameEnv& env, const std::string& place) {
  if (place.rfind("zz_", 0) == 0)
    cmn().GotoSubRoom(place);
  else
    Common::Get()->GotoRoom(place);
  env.Settle();
}

// A view of the compound item as if it were fully shown.
void OpenPouchView() {
  // The name returned here has to equal the place in the "clk_fxpouch" record,
  // "inv_complex_fxpouch"; that match is what makes the action count as lying in the open view.
  eng::Mod("interface")->Def("GetCurrentComplexInv", [](const eng::Args&) -> eng::Value {
    return "inv_complex_fxpouch";
  });
  eng::Create(eng::Kind::Sprite, "gfx_fxpouch_clasp");
  // The view's layer is made only when it is missing, and under the interface root, since the
  // pointer needs it as a parent.
  if (!eng::Exists("int_complex_inv_impl")) eng::Create(eng::Kind::Node, "int_complex_inv_impl", eng::InterfaceRoot());
}

TEST(HintButton, PointsAtTheActionOrTheWayAndSpendsTheChargeOnlyAtTheAction) {
  // The named lists differ by what they leave open. Here "opn_fxattic" is the next step, and
  // "use_fxring" waits behind it in the attic. The lists must stay in scope as long as the cases,
  // because copying an initializer_list does not copy its elements.
  const auto before_attic = {"opn_fxporch", "get_fxlamp", "get_fxring", "win_fxlock", "win_fxshelf"};
  // Leaves "use_fxring" and "clk_fxpouch" open, so the next action lies in the attic and needs the
  // ring in the bar.
  const auto all_but_attic = {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic", "win_fxlock", "win_fxshelf"};
  const auto all_but_pouch = {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic",
                              "use_fxring",  "win_fxlock", "win_fxshelf"};
  // Holds the story events only. "tutorial_map1" is also registered with the level and stays
  // undone, so the last case also shows that it draws no hint.
  const auto everything = {"opn_fxporch", "get_fxlamp", "get_fxring",  "opn_fxattic",
                           "use_fxring",  "win_fxlock", "win_fxshelf", "clk_fxpouch"};
  // The charge is listed apart from the target because a pointer does not imply a cost: the gates
  // of a zoom-in or mini-game are shown free, while the gate to the attic, the step of
  // "opn_fxattic" itself, costs the charge.
  struct Case {
    const char* what;
    std::initializer_list<const char*> done;
    std::function<void(qvtest::GameEnv&)> setup;
    std::set<std::string> pointed;
    bool spent;
    const char* dialog;  // the room the jump dialog offers, "" for none
  };
  const Case cases[] = {
      {"an action here: its click zone", {"opn_fxporch"}, nullptr, {"gfx_fxporch_lamp"}, true, ""},
      {"an action in a zoom-in here, from the room: its gate",
       {"opn_fxporch", "get_fxlamp"},
       nullptr,
       {"gzz_fxporch_fxdrawer"},
       false,
       ""},
      {"the same action inside the zoom-in",
       {"opn_fxporch", "get_fxlamp"},
       [](qvtest::GameEnv& env) {
         // Without the frame's layer the pointer falls back to the zoom-in itself, which is drawn
         // here. The layer has to go before the zoom-in opens and the click arrives.
         eng::O("int_frame_subroom_impl").del();
         Enter(env, "zz_fxdrawer");
       },
       {"gfx_fxdrawer_ring"},
       true,
       ""},
      {"a mini-game of the room: its gate",
       {"opn_fxporch", "get_fxlamp", "get_fxring"},
       nullptr,
       {"gmg_fxporch_fxlock"},
       false,
       ""},
      {"a room not entered yet: the gate that leads there", before_attic, nullptr, {"grm_fxporch_fxattic"}, true, ""},
      {"that gate shut: the next open event, in another room",
       before_attic,
       [](qvtest::GameEnv&) { eng::O("grm_fxporch_fxattic").input(false); },
       {},
       false,
       "rm_fxattic"},
      {"an action in another room, reached through gates",
       all_but_attic,
       [](qvtest::GameEnv&) { hintenv::GiveItem("inv_fxring"); },
       {},
       false,
       "rm_fxattic"},
      {"that action in its room: the item and the place",
       all_but_attic,
       [](qvtest::GameEnv& env) {
         // The item goes into the bar first, since this hint points at two things at once: the
         // ring to drag and the chest to drop it on.
         hintenv::GiveItem("inv_fxring");
         Enter(env, "rm_fxattic");
       },
       {"inv_fxring", "gfx_fxattic_chest"},
       true,
       ""},
      {"an action in a compound item: the item in the bar",
       all_but_pouch,
       [](qvtest::GameEnv&) { hintenv::GiveItem("inv_fxpouch"); },
       {"inv_fxpouch"},
       false,
       ""},
      {"that action with the item's view open",
       all_but_pouch,
       [](qvtest::GameEnv&) {
         hintenv::GiveItem("inv_fxpouch");
         OpenPouchView();
       },
       {"gfx_fxpouch_clasp"},
       true,
       ""},
      {"nothing left to do", everything, nullptr, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, c.done);
    if (c.setup) c.setup(env);
    // Built after the setup, so recharges or dialogs caused by loading or by entering a place do
    // not enter the counts.
    HintSpies spies;
    Click();
    EXPECT_EQ(Pointed(), c.pointed);
    EXPECT_EQ(spies.reloads(), c.spent ? 1u : 0u);
    EXPECT_EQ(spies.look.count("StartAnimReloadBegin()"), c.spent ? 1u : 0u);
    const std::string dialog = c.dialog;
    EXPECT_EQ(spies.itf.count("DialogHintShow(" + dialog + ")"), dialog.empty() ? 0u : 1u);
    // With no dialog expected, the count above looks for a call with an empty argument. The
    // missing "dialog" entry is what shows that no jump to a named room was offered.
    if (dialog.empty()) {
      EXPECT_FALSE(ShowHint().contains("dialog"));
    }
  }
}

// A pointer lies on a layer that is drawn; one that cannot show costs nothing.
TEST(HintButton, APointerLiesOnADrawnLayerOrSpendsNothing) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> done;
    std::function<void(qvtest::GameEnv&)> setup;
    const char* target;
    const char* layer;  // "" when no pointer shows
  };
  const auto all_but_pouch = {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic",
                              "use_fxring",  "win_fxlock", "win_fxshelf"};
  const Case cases[] = {
      {"a zoom-in without the frame's layer: the zoom-in itself",
       {"opn_fxporch", "get_fxlamp"},
       [](qvtest::GameEnv& env) {
         eng::O("int_frame_subroom_impl").del();
         Enter(env, "zz_fxdrawer");
       },
       "gfx_fxdrawer_ring",
       "zz_fxdrawer"},
      {"a zoom-in with the frame's layer hidden: the zoom-in itself",
       {"opn_fxporch", "get_fxlamp"},
       [](qvtest::GameEnv& env) {
         // Hidden must act like deleted: a pointer on an existing but invisible layer would cost
         // the charge and show nothing.
         eng::O("int_frame_subroom_impl").visible(false);
         Enter(env, "zz_fxdrawer");
       },
       "gfx_fxdrawer_ring",
       "zz_fxdrawer"},
      {"the compound view without its layer: nothing",
       all_but_pouch,
       [](qvtest::GameEnv&) {
         hintenv::GiveItem("inv_fxpouch");
         OpenPouchView();
         // The helper creates the layer, so it is removed afterwards. The clasp was not created
         // under it and remains, which leaves a target that exists with no layer to carry its
         // pointer.
         eng::O("int_complex_inv_impl").del();
       },
       "gfx_fxpouch_clasp",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, c.done);
    if (c.setup) c.setup(env);
    HintSpies spies;
    // Taken before the click so that the last check measures growth: one more line when the layer
    // is missing, none when the pointer shows.
    size_t lines = env->trace().Count("is not drawn");
    Click();
    const std::string layer = c.layer;
    eng::Obj holder(std::string("obj_hint_") + c.target);
    EXPECT_EQ(holder.exists(), !layer.empty());
    // The parent is read only when the holder exists; in the last case there is no holder, and the
    // check above has already covered that.
    if (holder.exists()) {
      EXPECT_EQ(holder.parent().name(), layer);
    }
    EXPECT_EQ(spies.reloads(), layer.empty() ? 0u : 1u);
    EXPECT_EQ(spies.look.count("StartAnimReloadBegin()"), layer.empty() ? 0u : 1u);
    EXPECT_EQ(hintenv::ShowHint().contains(c.target), !layer.empty());
    EXPECT_EQ(spies.sound.count("SoundSfx(reserved/aud_hint)"), layer.empty() ? 0u : 1u);
    EXPECT_EQ(env->trace().Count("is not drawn"), lines + (layer.empty() ? 1 : 0));
  }
}

// An action inside the open compound item sounds through the engine
// directly as well; pointers elsewhere only through the effect channel.
TEST(HintButton, AnActionInsideTheOpenCompoundItemSoundsDirectly) {
  // The same sound has two routes: this asset path is played by the engine directly, while
  // "reserved/aud_hint" goes through SoundSfx, which the spy records.
  const char* const kDirect = "assets/levels/common/audio/aud_hint";
  const auto all_but_pouch = {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic",
                              "use_fxring",  "win_fxlock", "win_fxshelf"};
  struct Case {
    const char* what;
    std::initializer_list<const char*> done;
    bool open_view;
    bool direct;
  } cases[] = {
      {"the action with the item's view open", all_but_pouch, true, true},
      {"the item in the bar, its view closed", all_but_pouch, false, false},
      {"an action in the room", {"opn_fxporch"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, c.done);
    // Given in every row, even where the lamp is the next action, so that merely owning the item
    // is shown not to cause the direct sound.
    hintenv::GiveItem("inv_fxpouch");
    if (c.open_view) OpenPouchView();
    HintSpies spies;
    Click();
    EXPECT_EQ(Pointed().size(), 1u);
    EXPECT_EQ(eng::SoundPlaying(kDirect), c.direct);
    EXPECT_EQ(spies.sound.count("SoundSfx(reserved/aud_hint)"), 1u) << "the pointer's own sound";
  }
}

// In the secret game a hint outside a scene fails its no-hint run, and the
// action lies "here" when it lies in the secret game's own current room.
TEST(HintButton, TheSecretGameFailsItsRunAndLooksFromItsOwnRoom) {
  // The chosen event and the visible outcome are listed apart because they can differ. With the
  // attic on screen, the secret game still chooses "get_fxlamp" from its own room but shows
  // nothing, while the main story chooses "false" near the screen and then offers the jump to the
  // porch.
  struct Case {
    const char* what;
    const char* type;
    bool shown_is_secret_room;  // else the player looks at the attic
    std::set<std::string> pointed;
    bool spent;
    const char* dialog;
    const char* chosen;  // the "prg_smart" trace value
  } cases[] = {
      {"secret game, the action in its room on screen", "sgm", true, {"gfx_fxporch_lamp"}, true, "", "get_fxlamp"},
      {"the main story, the same screen", "std", true, {}, false, "rm_fxporch", "get_fxlamp"},
      {"secret game, nothing near the screen: from its room", "sgm", false, {}, false, "", "get_fxlamp"},
      {"the main story, nothing near the screen", "std", false, {}, false, "rm_fxporch", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::Prepare(env, "rm_fxattic");
    // Leaves "get_fxlamp" as an open action in the porch while the player starts in the attic, so
    // the two starting points give different answers.
    hintenv::Load(env, {"opn_fxporch", "opn_fxattic", "use_fxring"});
    // The player's logical room stays the attic; the screen may show the porch.
    if (c.shown_is_secret_room) {
      Common::Get()->GotoRoom("rm_fxporch", false, true);
      env.Settle();
    }
    game::Json& rec = env.save();
    // The row's progress type gets the same finished events as the main story, so the results
    // differ by type and not by progress. The type is then set both in the save record and in the
    // live progress object.
    rec["progress"][c.type] = rec["progress"]["std"];
    rec["currentprogress"] = c.type;
    game::prg().current = c.type;
    // Stands in for the secret game's room module: it reports the porch as the current room and
    // counts how often the no-hint run is failed.
    eng::Module* secret = env->modules().Put(std::make_unique<eng::Module>("rm_mastersgm"));
    int failed = 0;
    secret->Def("GetCurrentRoom", [](const eng::Args&) -> eng::Value { return "rm_fxporch"; });
    secret->Def("FailedWithoutHint", [&failed](const eng::Args&) -> eng::Value { return ++failed, eng::Value(); });
    HintSpies spies;
    // Lines traced before the click are skipped, so a choice logged during loading cannot satisfy
    // the search below, which wants "prg_smart" and the value on the same line.
    size_t mark = env->trace().lines().size();
    Click();
    // The run fails once in both secret game rows, even in the one where the hint leads to no
    // pointer and no dialog.
    EXPECT_EQ(failed, std::string(c.type) == "sgm" ? 1 : 0);
    EXPECT_EQ(Pointed(), c.pointed);
    EXPECT_EQ(spies.reloads(), c.spent ? 1u : 0u);
    const std::string dialog = c.dialog;
    EXPECT_EQ(spies.itf.count("DialogHintShow(" + dialog + ")"), dialog.empty() ? 0u : 1u);
    bool chosen = false;
    for (size_t i = mark; i < env->trace().lines().size(); ++i)
      chosen |= env->trace().lines()[i].find("prg_smart") != std::string::npos &&
                env->trace().lines()[i].find(c.chosen) != std::string::npos;
    EXPECT_TRUE(chosen) << c.chosen;
  }
}

TEST(HintButton, InAHiddenObjectSceneAsksThePanelsAndAlwaysSpends) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  Enter(env, "ho_fxshelf");
  HintSpies spies;
  Click();
  EXPECT_EQ(spies.itf.count("TaskPanelHoHintShow()"), 1u);
  EXPECT_EQ(spies.itf.count("ItemPanelHoHintShow()"), 1u);
  EXPECT_EQ(spies.reloads(), 1u) << "even when neither panel finds an object";
  EXPECT_EQ(spies.look.count("StartAnimReloadBegin()"), 1u);
  EXPECT_TRUE(Pointed().empty());

  // A scene with its own hint uses it instead of the panels.
  int own = 0;
  // Defined only after the first click, so one level shows both ways: first the panels, then the
  // scene's own function.
  eng::Mod("ho_fxshelf")->Def("clk_hint", [&own](const eng::Args&) -> eng::Value { return ++own, eng::Value(); });
  spies.clear();
  // Steps past the one-second click filter; a click within it would be dropped and the scene's own
  // hint would not run.
  env->Advance(1.1);
  Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(spies.itf.count("TaskPanelHoHintShow()"), 0u);
  EXPECT_EQ(spies.reloads(), 1u);
}

TEST(HintButton, TakesOneClickASecondWhateverItsOutcome) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  HintSpies spies;
  // Mode 2 refuses hints, which gives a click that has an outcome but no pointer.
  env.save()["gamemode"] = 2;
  Click();
  EXPECT_EQ(spies.itf.count("DialogShow(str_dialog_hnt_hardcore, 512, 384)"), 1u);
  env.save()["gamemode"] = 0;
  // Counted from the refused click: the second click at 0.9 is still dropped, and the third at 1.1
  // gets through. Had the dropped click restarted the filter, the third would come only 0.2 after
  // it and fail.
  env->Advance(0.9);
  Click();
  EXPECT_TRUE(Pointed().empty()) << "a refused click starts the filter too";
  env->Advance(0.2);
  Click();
  EXPECT_EQ(Pointed(), std::set<std::string>{"gfx_fxporch_lamp"});

  // While a zoom-in grows the click is ignored and starts no filter.
  env.Settle();
  // Called directly and not through Enter, which would settle and let the zoom-in finish growing
  // before the click.
  cmn().GotoSubRoom("zz_fxdrawer");
  spies.clear();
  Click();
  EXPECT_TRUE(spies.itf.calls().empty());
  EXPECT_TRUE(Pointed().empty());
  // Less than a second after the ignored click, so this one works only because that click started
  // no filter. The wait also has to be long enough for the zoom-in to finish growing.
  env->Advance(0.6);
  Click();
  // "get_fxlamp" is still open in the room behind, so this also shows that an action in the open
  // zoom-in is preferred.
  EXPECT_EQ(Pointed(), std::set<std::string>{"gfx_fxdrawer_ring"});
}

TEST(HintButton, RefusesWithoutHintModeOrCharge) {
  struct Case {
    int mode;
    bool custom_hint;
    bool charged;
    const char* dialog;  // "" when the hint is given
  };
  const Case cases[] = {
      {0, false, true, ""},
      {1, false, true, ""},
      {2, true, true, "str_dialog_hnt_hardcore"},
      {3, false, true, "str_dialog_hnt_hardcore"},
      {3, true, true, ""},
      {0, false, false, "str_dialog_hnt_not_ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " custom " << c.custom_hint << " charged " << c.charged);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, {"opn_fxporch"});
    env.save()["gamemode"] = c.mode;
    // The custom flag counts in mode 3 alone: mode 0 gives a hint with the flag off, and mode 2
    // refuses with it on.
    env.save()["gamemode_custom"]["hint"] = c.custom_hint;
    HintSpies spies;
    Click(c.charged);
    const std::string dialog = c.dialog;
    if (dialog.empty()) {
      EXPECT_EQ(Pointed(), std::set<std::string>{"gfx_fxporch_lamp"});
      EXPECT_TRUE(svtest::Traced(env, "[ H ] Hint show for < get_fxlamp >."));
    } else {
      EXPECT_EQ(spies.itf.count("DialogShow(" + dialog + ", 512, 384)"), 1u);
      EXPECT_TRUE(Pointed().empty());
      EXPECT_EQ(spies.reloads(), 0u);
    }
    // The trace line belongs to the missing charge only; a refusal because of the mode must not
    // write it.
    EXPECT_EQ(svtest::Traced(env, "Hint is not ready now."), !c.charged);
  }
}

TEST(HintButton, OffersTheJumpDialogOnceUntilItCloses) {
  qvtest::GameEnv env;
  // Everything before "use_fxring" is done and the ring is in the bar below, so the only way
  // forward is a jump to the attic.
  hintenv::ToHintLevel(env, {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic", "win_fxlock", "win_fxshelf"});
  hintenv::GiveItem("inv_fxring");
  Enter(env, "zz_fxdrawer");
  HintSpies spies;
  Click();
  // The entry stores the event, while the dialog call carries the room, "rm_fxattic". As long as
  // the entry is there, another click must not open a second dialog.
  EXPECT_EQ(ShowHint()["dialog"], "use_fxring");
  EXPECT_EQ(cmn().current_zz, "") << "the open zoom-in closes for the jump";
  env.Settle();
  Click();
  EXPECT_EQ(spies.itf.count("DialogHintShow(rm_fxattic)"), 1u);
  // The dialog clears its entry when it closes.
  eng::Call("common_impl", "show_hint", {"dialog", eng::Value()});
  env->Advance(1.1);
  Click();
  EXPECT_EQ(spies.itf.count("DialogHintShow(rm_fxattic)"), 2u);
  // Offering the jump is free, however often it is offered.
  EXPECT_EQ(spies.reloads(), 0u);
}

// The moment of the recharge matters as well as its number, so each row gives the count that the
// custom hint sees when it runs: 1 if the recharge came first, 0 if it follows.
TEST(HintButton, CustomHintTakesThePointersPlaceWithItsOwnRechargeTiming) {
  struct Case {
    const char* what;
    const char* event;
    std::initializer_list<const char*> done;
    const char* place;
    bool called;
    int reloads_before;  // recharges already made when the custom hint runs
    bool look;
  };
  const Case cases[] = {
      {"in the room itself: recharge first, no look", "get_fxlamp", {"opn_fxporch"}, "", true, 1, false},
      {"in the zoom-in it lies in: recharge after, with the look",
       "get_fxring",
       {"opn_fxporch", "get_fxlamp"},
       "zz_fxdrawer",
       true,
       0,
       true},
      {"inside its mini-game: the plain pointer",
       "win_fxlock",
       {"opn_fxporch", "get_fxlamp", "get_fxring"},
       "mg_fxlock",
       false,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, c.done);
    if (*c.place) Enter(env, c.place);
    HintSpies spies;
    int calls = 0;
    // A value that no row expects, so a callback that never ran cannot pass for one that saw 0
    // recharges.
    size_t reloads_then = 99;
    // Set after loading, because registering the records assigns whole records and would wipe a
    // callback set earlier.
    CommonImpl::Get()->hint[c.event].customhint = [&] {
      ++calls;
      reloads_then = spies.reloads();
    };
    Click();
    EXPECT_EQ(calls, c.called ? 1 : 0);
    if (c.called) {
      EXPECT_EQ(reloads_then, static_cast<size_t>(c.reloads_before));
      EXPECT_TRUE(Pointed().empty());
    } else {
      // The pointer lies on the mini-game as a whole, which its record names as the place of use.
      EXPECT_EQ(Pointed(), std::set<std::string>{"mg_fxlock"});
    }
    // Holds for each row: whichever way the hint is given, the charge is spent exactly once.
    EXPECT_EQ(spies.reloads(), 1u);
    EXPECT_EQ(spies.look.count("StartAnimReloadBegin()"), c.look ? 1u : 0u);
  }
}

TEST(HintButton, AnOpenNoteComesFirstAndKeepsTheCharge) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  eng::Create(eng::Kind::Sprite, "spr_fxporch_note_big", eng::O("rm_fxporch"));
  // Makes the game see the note as open. The lamp is available in the same room, so finding only
  // the note marked shows that the note goes before the story action.
  eng::Mod("common_impl")->Def("NoteOpened", [](const eng::Args&) -> eng::Value { return "spr_fxporch_note_big"; });
  HintSpies spies;
  Click();
  EXPECT_EQ(Pointed(), std::set<std::string>{"spr_fxporch_note_big"});
  EXPECT_TRUE(eng::SoundPlaying("assets/levels/common/audio/aud_hint"));
  EXPECT_EQ(spies.reloads(), 0u);
}

}  // namespace
