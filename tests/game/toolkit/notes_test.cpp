// Readable notes in the fixture box's zoom-in: the letter that the hall
// registers, and a card that a test adds, whose hold keeps the box open.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::CommonImpl;
using game::ld;

constexpr const char* kLetter = "spr_fxbox_letter";
constexpr const char* kLetterBig = "spr_fxbox_letter_big";
constexpr const char* kCard = "spr_fxbox_card";
constexpr const char* kCardBig = "spr_fxbox_card_big";

void OpenBox(qvtest::GameEnv& env) {
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
}

// The position is read once before the press, so the release lands on the same point even if the
// press has started to move or scale the object.
void Click(qvtest::GameEnv& env, const std::string& obj) {
  eng::Point2 p = eng::O(obj).world();
  env->input().Down(p);
  env->input().Release(p);
}

// A second note of the box, registered the way a place does.
void AddCard(game::NoteReaction reaction = {}, eng::Handler scene_down = {}) {
  // The scene's own handler is attached before NoteInit, which then has to keep it and run it
  // ahead of the note's opening.
  tktest::Sprite(kCard, -200, 100, "zz_fxbox").size(50, 50).input(true).on(eng::Ev::Down, scene_down);
  tktest::Sprite(kCardBig, 0, 0, "zz_fxbox").size(300, 300).z(10);
  ld().NoteInit(kCard, kCardBig, std::move(reaction));
}

// Nothing open gives an empty string, so tests can compare against a name or against "" without
// looking at the value's type.
std::string Opened() {
  eng::Value v = eng::CallIf("common_impl", "NoteOpened");
  return v.truthy() ? v.str() : "";
}

TEST(Notes, OpensIn045SecondsThenReactsAndRefusesDrops) {
  qvtest::GameEnv env;
  env.StartLevel();
  OpenBox(env);
  svtest::Spy bbt("interface", {"BBTShow"});
  std::vector<std::string> order;
  game::NoteReaction r;
  r.text = "fxbox_letter";
  r.func_preopen = [&] { order.push_back("preopen"); };
  r.func_open = [&] { order.push_back("open"); };
  AddCard(r, [&] { order.push_back("scene"); });
  // A second registration keeps the scene's handler of the first.
  ld().NoteInit(kCard, kCardBig, r);

  // The scene's handler runs once although the note was registered twice: the second registration
  // must not stack another opening on top of the first.
  Click(env, kCard);
  EXPECT_EQ(order, (std::vector<std::string>{"scene", "preopen"}));
  EXPECT_EQ(Opened(), kCardBig);
  EXPECT_TRUE(CommonImpl::Get()->UseItemLock) << "drops are refused while a note is open";
  // While the picture grows, this lock takes the input, so a further click cannot reach the note
  // in between.
  EXPECT_TRUE(eng::Exists("obj_int_lock_custom_noteanim") && eng::O("obj_int_lock_custom_noteanim").input());
  EXPECT_EQ(eng::O(game::Notes::kBackdrop).parent().name(), "zz_fxbox");
  // The backdrop sits just beneath the large picture, at 9.99 for a picture at 10, so the picture
  // receives clicks first and the dimming covers the rest of the box.
  EXPECT_DOUBLE_EQ(eng::O(game::Notes::kBackdrop).z(), 10 - 0.01);

  // The two steps bracket the growth of 0.45 s: at 0.43 s nothing has reacted yet, at 0.46 s the
  // picture takes input and func_open has run.
  env->Advance(0.43);
  EXPECT_FALSE(eng::O(kCardBig).input());
  EXPECT_EQ(bbt.calls().size(), 0u) << "no remark before the picture has grown";
  env->Advance(0.03);
  EXPECT_TRUE(eng::O(kCardBig).input());
  EXPECT_DOUBLE_EQ(eng::O(kCardBig).alpha(), 1);
  EXPECT_DOUBLE_EQ(eng::O(kCard).alpha(), 0);
  EXPECT_DOUBLE_EQ(eng::O(game::Notes::kBackdrop).alpha(), 0.5);
  EXPECT_EQ(bbt.count("BBTShow(bbt_fxbox_letter, {})"), 1u) << bbt.calls().size();
  EXPECT_EQ(order, (std::vector<std::string>{"scene", "preopen", "open"}));

  // A drop on the coin's use place is answered as wrong.
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  eng::Call("common_impl", "UseItem", {"inv_fxcoin"});
  EXPECT_EQ(sounds.count("SoundSfx(reserved/aud_wrong_apply)"), 1u);

  // The backdrop closes it; everything is back after 0.45 s.
  Click(env, game::Notes::kBackdrop);
  // The note counts as closed at the click itself, and drops are allowed again at once. Only the
  // pictures need the settling below.
  EXPECT_EQ(Opened(), "");
  EXPECT_FALSE(CommonImpl::Get()->UseItemLock);
  env.Settle();
  EXPECT_FALSE(eng::O(kCardBig).input());
  EXPECT_DOUBLE_EQ(eng::O(kCardBig).alpha(), 0);
  // The scale has to return to 1, or a later opening would start from a picture that is still
  // shrunk.
  EXPECT_DOUBLE_EQ(eng::O(kCardBig).scale_x(), 1);
  EXPECT_DOUBLE_EQ(eng::O(kCard).alpha(), 1);
  EXPECT_FALSE(eng::O(game::Notes::kBackdrop).parent().exists());
  EXPECT_FALSE(eng::O("obj_int_lock_custom_noteanim").input());
}

TEST(Notes, AHeldNoteKeepsItsZoomInOpenUntilReleased) {
  qvtest::GameEnv env;
  env.StartLevel();
  CommonImpl* impl = CommonImpl::Get();
  impl->hint["use_fxkey"] = {"use", "", "inv_fxkey", "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
  game::cmn().SetEventDone("use_fxkey");
  // A done action completes the box only while no note holds it. This check has to pass first, so
  // that the later refusal is due to the card alone.
  EXPECT_TRUE(impl->ZzCompleteCheck("use_fxkey")) << "the hall's letter is released";
  AddCard();
  // Registering a note adds one hold for the place it lies in. The hold outlasts a finished action
  // until the note releases it.
  EXPECT_EQ(impl->notes_initialized_loc["zz_fxbox"], 1);
  EXPECT_FALSE(impl->ZzCompleteCheck("use_fxkey"));
  ld().NoteRelaseLock(kCard);
  ld().NoteRelaseLock(kCard);  // one release too many changes nothing
  EXPECT_EQ(impl->notes_initialized_loc["zz_fxbox"], 0);
  // Scripts see the count as a truth value: 0 holds reads as false.
  EXPECT_EQ(eng::CallIf("common_impl", "notes_initialized_loc").json()["zz_fxbox"], false);
  EXPECT_TRUE(impl->ZzCompleteCheck("use_fxkey"));
}

// Leaving the zoom-in puts the note back as the zoom-in closes, whether the
// note had opened or was still growing when the player left: the zoom-in's
// close outlasts the growth, so the note is open by then and goes back.
TEST(Notes, ClosingTheZoomInResetsTheNote) {
  // With 0 the player leaves while the letter is still growing, with 1 after it has opened fully.
  // Both must end in the same state.
  for (double after : {0.0, 1.0}) {
    qvtest::GameEnv env;
    env.StartLevel();
    OpenBox(env);
    Click(env, kLetter);
    env->Advance(after);
    game::Common::Get()->CloseSubRoom();
    // At 0.49 s the growth of 0.45 s is over in both cases but the zoom-in is not yet gone, so the
    // note must still be reported as open.
    env->Advance(0.49);
    EXPECT_EQ(Opened(), kLetterBig) << after << ": open until its place has closed";
    env.Settle();
    EXPECT_EQ(Opened(), "") << after;
    EXPECT_FALSE(CommonImpl::Get()->UseItemLock) << after;
    EXPECT_DOUBLE_EQ(eng::O(kLetter).alpha(), 1) << after;
    EXPECT_DOUBLE_EQ(eng::O(kLetterBig).alpha(), 0) << after;
    EXPECT_FALSE(eng::O(kLetterBig).input()) << after;
    EXPECT_FALSE(eng::O(game::Notes::kBackdrop).parent().exists()) << after;
    // A lock left on here would go on swallowing clicks after the box is closed.
    EXPECT_FALSE(eng::O("obj_int_lock_custom_noteanim").input()) << after;
  }
}

TEST(Notes, ARemovableNoteStaysAwayAndRunsItsEndBeforeTheReactionsClose) {
  qvtest::GameEnv env;
  env.StartLevel();
  OpenBox(env);
  std::vector<std::string> order;
  game::NoteReaction r;
  r.func_close = [&] { order.push_back("close"); };
  AddCard(r);
  // The end function given here is separate from the reaction's func_close, and both run when the
  // closing animation is over, this one first.
  ld().NoteRemovable(kCard, [&] { order.push_back("removed"); });
  EXPECT_EQ(CommonImpl::Get()->notes_initialized_loc["zz_fxbox"], 0) << "removable releases the hold";
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Click(env, kCard);
  env.Settle();
  Click(env, kCardBig);
  // At 0.44 s the closing is still under way, so neither function may have run.
  env->Advance(0.44);
  EXPECT_TRUE(order.empty());
  env.Settle();
  EXPECT_EQ(order, (std::vector<std::string>{"removed", "close"}));
  // An ordinary note's small picture returns to alpha 1 on closing; a removable one stays at 0, as
  // if taken.
  EXPECT_DOUBLE_EQ(eng::O(kCard).alpha(), 0);
  EXPECT_EQ(sounds.calls(), (std::vector<std::string>{"SoundSfx(reserved/aud_paper_open)",
                                                      "SoundSfx(reserved/aud_paper_close)"}));
}

TEST(Notes, SilentOpeningStillClosesWithItsSound) {
  qvtest::GameEnv env;
  env.StartLevel();
  OpenBox(env);
  // The hall has already registered the letter. Registering it again replaces its opening sound,
  // which the closing sound does not follow.
  ld().NoteInit(kLetter, kLetterBig, {}, std::string());
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Click(env, kLetter);
  env.Settle();
  EXPECT_TRUE(sounds.calls().empty());
  // NoteHide closes the open note without a click, and its sound must play at once.
  eng::Call("common_impl", "NoteHide");
  EXPECT_EQ(sounds.calls(), (std::vector<std::string>{"SoundSfx(reserved/aud_paper_close)"}));
}

TEST(Notes, InTheReplayOnlyMarkedNotesOpen) {
  qvtest::GameEnv env;
  env.StartLevel();
  OpenBox(env);
  // The progress name is what makes this a replay. It is set after the box is open and before the
  // first contact with the letter.
  game::Save()["currentprogress"] = "scr";
  eng::E().display().cursor = 0;
  env->input().Move(eng::O(kLetter).world());
  EXPECT_EQ(eng::E().display().cursor, 0) << "no hover cursor";
  Click(env, kLetter);
  EXPECT_EQ(Opened(), "");
  // The refused click leaves the letter without input, so it stops reacting altogether. The second
  // half has to turn input on again before marking it.
  EXPECT_FALSE(eng::O(kLetter).input());

  eng::O(kLetter).input(true);
  // The mark alone lifts the refusal: the save still says replay, yet the same click now opens the
  // letter.
  eng::Call("common_impl", "NoteSetActiveInScr", {kLetter});
  Click(env, kLetter);
  EXPECT_EQ(Opened(), kLetterBig);
}

TEST(Notes, BadNamesAndNoOpenNoteDoNothing) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = tktest::Mark(env);
  // A missing small object is traced and the registration is given up, without stopping the level.
  ld().NoteInit("spr_nothing", kLetterBig);
  EXPECT_TRUE(tktest::Traced(env, mark, "NoteInit: no object spr_nothing"));
  eng::Call("common_impl", "NoteHide");
  // A press handler called for an object that does not exist answers nil and opens nothing, as the
  // last check confirms.
  EXPECT_TRUE(eng::Call("common_impl", "NoteMDown", {"spr_nothing", kLetterBig, false}).is_nil());
  eng::Call("common_impl", "NoteScale", {"open", kLetter});  // outside a zoom-in
  EXPECT_DOUBLE_EQ(eng::O(kLetterBig).alpha(), 0);
  EXPECT_EQ(Opened(), "");
}

TEST(Notes, TwoPictureScalingInsideAZoomIn) {
  qvtest::GameEnv env;
  env.StartLevel();
  OpenBox(env);
  tktest::Sprite("spr_fxbox_photo", 100, 50, "zz_fxbox");
  tktest::Sprite("spr_fxbox_photo_big", 0, 0, "zz_fxbox").alpha(0);
  // Only the small picture is named. The large one is found by adding "_big" to that name, so the
  // two must keep this pairing.
  eng::Call("common_impl", "NoteScale", {"open", "spr_fxbox_photo"});
  env.Settle();
  eng::Obj big("spr_fxbox_photo_big");
  EXPECT_TRUE(big.input());
  EXPECT_DOUBLE_EQ(big.alpha(), 1);
  EXPECT_DOUBLE_EQ(big.rect().w, 2000);
  EXPECT_DOUBLE_EQ(eng::O("spr_fxbox_photo").alpha(), 0);
  eng::Call("common_impl", "NoteScale", {"close", "spr_fxbox_photo"});
  env.Settle();
  EXPECT_FALSE(big.input());
  EXPECT_DOUBLE_EQ(big.alpha(), 0);
  // The large picture was created at x = 0 but ends at 100, the small one's position, since
  // closing shrinks it back onto the small picture.
  EXPECT_DOUBLE_EQ(big.x(), 100);
  EXPECT_DOUBLE_EQ(eng::O("spr_fxbox_photo").alpha(), 1);
}

}  // namespace
