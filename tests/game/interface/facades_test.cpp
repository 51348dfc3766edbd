#include "game/shared/common/save.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::CountCalls;
using qvtest::InterfaceTest;

// Every widget the facades below reach, present as stand-ins.
class FacadesTest : public InterfaceTest {
 protected:
  FacadesTest() {
    const std::vector<std::pair<const char*, std::vector<std::string>>> widgets = {
        {game::InterfaceWidget_Dialog, {"Show", "Hide"}},
        {game::InterfaceWidget_DialogHo, {"Show"}},
        {game::InterfaceWidget_DialogVideo, {"Show", "Hide", "ShowSubtitle", "HideSubtitle"}},
        {game::InterfaceWidget_DialogStory, {"Show", "Hide"}},
        {game::InterfaceWidget_BlackBarText, {"Show"}},
        {game::InterfaceWidget_BtnSkip, {"Reload"}},
        {game::InterfaceWidget_BtnInfo, {"Show", "Hide"}},
        {game::InterfaceWidget_Popup, {"Show"}},
        {game::InterfaceWidget_FrameSubroom, {"Construct"}},
        {game::InterfaceWidget_StrategyGuide, {"Show"}},
        {game::InterfaceWidget_Tutorial, {"Show", "Hide", "IsActive", "ForceShowEnd"}},
        {game::InterfaceWidget_Inventory, {}},
    };
    // Comes before the loop, since ModuleOf and WidgetAdd are asked of the running interface.
    game::Interface& itf = StartInterface();
    for (const auto& [type, ops] : widgets) {
      // The name must be registered before WidgetAdd loads it. A widget with an empty list, such
      // as the inventory, logs nothing but its Init.
      RegisterSharedFake(itf.ModuleOf(type), ops);
      itf.WidgetAdd(type, 10);
    }
    // Defined without logging, so asking for the room leaves no line in the expected calls.
    // DialogHoShow turns this "ho_den" into "spr_den_win".
    PutModule("room", {}).Def("GetCurrent", eng::Fn([](const eng::Args&) { return eng::Value("ho_den"); }));
    PutModule("common_impl", {"VideoSubtitleVocStop"});
    // Must stay last: every WidgetAdd above logged an Init line, which would break the comparisons
    // of the whole log.
    qvtest::Calls().clear();
  }
};

struct ForwardCase {
  const char* op;
  eng::Args args;
  std::vector<std::string> calls;  // what the stand-ins receive, in order
};
// GoogleTest finds this by argument type and prints the operation's name for a failing case
// instead of its raw bytes.
void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.op; }


class ForwardTest : public FacadesTest, public ::testing::WithParamInterface<ForwardCase> {};

// Compares the whole log, so a surplus call or a changed order fails as well as a wrong argument.
TEST_P(ForwardTest, PassesArgumentsWithTheirDefaults) {
  eng::Call("interface", GetParam().op, GetParam().args);
  EXPECT_EQ(qvtest::Calls(), GetParam().calls);
}

// Arguments left out show up as the facade's defaults: DialogShow with a text alone arrives with
// 512 and 384, and a missing last argument as nil. Some facades also reorder, as DialogStoryShow
// does by passing the text before the object. The index in the test name keeps names unique where
// one operation has several cases, giving DialogShow_0 and DialogShow_1.
INSTANTIATE_TEST_SUITE_P(
    Facades, ForwardTest,
    ::testing::Values(
        ForwardCase{"DialogShow", {"str_a"}, {"int_dialog.Show(str_a; 512; 384; nil)"}},
        ForwardCase{"DialogShow", {"str_a", 100, 200}, {"int_dialog.Show(str_a; 100; 200; nil)"}},
        ForwardCase{"DialogHoShow", {}, {"int_dialog_ho.Show(spr_den_win)"}},
        ForwardCase{"BBTShow", {"bbt_door"}, {"int_blackbartext.Show(bbt_door; {})"}},
        ForwardCase{"ButtonSkipReload", {0.5}, {"int_button_skip.Reload(0.5; 1)"}},
        ForwardCase{"ButtonInfoHide", {}, {"int_button_info.Hide()", "int_dialog.Hide()"}},
        ForwardCase{"DialogStoryShow",
                    {"obj_char", "str_story"},
                    {"int_dialog_story.Show(str_story; obj_char; nil; nil; 0; 0)"}},
        ForwardCase{"DialogVideoSubtitleShow",
                    {"srt_intro"},
                    {"int_dialog_video.ShowSubtitle(; {\"show\":1,\"text_id\":\"srt_intro\"})"}},
        ForwardCase{"DialogVideoHide",
                    {},
                    {"int_dialog_video.HideSubtitle()", "common_impl.VideoSubtitleVocStop()",
                     "int_dialog_video.Hide()"}},
        ForwardCase{"PopupShow", {"pop_home", "a"}, {"int_popup.Show(pop_home; a; ; ; ; )"}},
        ForwardCase{"ConstructFrameSubroom", {}, {"int_frame_subroom.Construct(0; 0; nil)"}},
        ForwardCase{"StrategyGuideShow", {}, {"int_strategy_guide.Show(-1)"}},
        ForwardCase{"StrategyGuideShow", {4}, {"int_strategy_guide.Show(4)"}}),
    [](const auto& info) { return std::string(info.param.op) + "_" + std::to_string(info.index); });

TEST_F(FacadesTest, StrategyGuideOpensTheSavedPage) {
  // With no page passed, the saved one is used; the forwarding case without a saved page gets -1.
  game::Save()["strategy_guide_page"] = 7;
  eng::Call("interface", "StrategyGuideShow");
  EXPECT_EQ(CountCalls("int_strategy_guide.Show(7)"), 1u);
}

TEST_F(FacadesTest, CutSceneAndStoryDialogsSwitchTheInventoryWithOrWithoutTheirWidget) {
  eng::Obj inv("int_inventory");
  eng::Call("interface", "DialogVideoShow", {"vid_intro"});
  EXPECT_FALSE(inv.input());
  EXPECT_EQ(CountCalls("int_dialog_video.Show(vid_intro; 0; nil; 0)"), 1u);
  // From here the story dialog is gone, yet hiding and showing it must still switch the
  // inventory's input on and off.
  eng::Call("interface", "WidgetRemove", {game::InterfaceWidget_DialogStory});
  eng::Call("interface", "DialogStoryHide");
  EXPECT_TRUE(inv.input());
  eng::Call("interface", "DialogStoryShow", {"obj_char", "str_story"});
  EXPECT_FALSE(inv.input());
  // The prefix covers every operation of the widget, and its Init line was cleared in the
  // constructor, so zero means that nothing reached it.
  EXPECT_EQ(CountCalls("int_dialog_story"), 0u);
}

TEST_F(FacadesTest, TutorialWaitsForTheOpenBubbleAndShowsOnlyTheLatest) {
  eng::Create(eng::Kind::Timer, "tmr_int_tutorial", eng::InterfaceRoot());
  auto* bubble = Fake("int_tutorial");
  // As long as the bubble answers that it is active, no Show may come; Hide is called repeatedly
  // instead.
  bubble->answers["IsActive"] = true;
  eng::Call("interface", "TutorialShow", {"str_tut_first"});
  eng::Call("interface", "TutorialShow", {"str_tut_second", true, 300, 200});
  e().Advance(0.25);
  EXPECT_EQ(CountCalls("int_tutorial.Show"), 0u);
  EXPECT_GE(CountCalls("int_tutorial.Hide"), 3u);
  bubble->answers["IsActive"] = false;
  // Once the bubble is free, the waiting text appears within 0.11 s. It is the second one, with
  // its own position; the first was replaced and is never shown.
  e().Advance(0.11);
  EXPECT_EQ(qvtest::Calls().back(), "int_tutorial.Show(str_tut_second; true; {\"x\":300,\"y\":200}; nil)");
  EXPECT_EQ(CountCalls("int_tutorial.Show"), 1u);
  // Further time must not show the text again: the wait ends with the first Show.
  e().Advance(0.5);
  EXPECT_EQ(CountCalls("int_tutorial.Show"), 1u);

  // Arrows kept for a text are used once.
  game::Interface::Get()->tutorial_arrows_show()["str_tut_third"] = {"left"};
  // The bubble is still inactive, so Show comes at once, without Advance. The empty coordinates
  // become 512 and 384, and the final true adds the ForceShowEnd call.
  eng::Call("interface", "TutorialShow", {"str_tut_third", false, eng::Value(), eng::Value(), eng::Value(), true});
  EXPECT_EQ(CountCalls("int_tutorial.Show(str_tut_third; false; {\"x\":512,\"y\":384}; [\"left\"])"), 1u);
  EXPECT_EQ(CountCalls("int_tutorial.ForceShowEnd"), 1u);
  EXPECT_FALSE(game::Interface::Get()->tutorial_arrows_show().contains("str_tut_third"));
}

TEST_F(FacadesTest, HoverFadeTakesTheShareOfTimeLeft) {
  eng::Obj focus = eng::Create(eng::Kind::Sprite, "spr_int_strategy_guide_button_close_focus", eng::InterfaceRoot());
  // Starting half faded leaves half the way to go: the fade is still running at 0.14 s and over at
  // 0.16 s, which fits 0.3 s for a full one.
  focus.alpha(0.5);
  eng::Call("interface", "ButtonMouseLeaveAnim", {"btn_int_strategy_guide_button_close", "close"});
  EXPECT_EQ(e().display().cursor, 1);
  e().Advance(0.14);
  EXPECT_GT(focus.alpha(), 0);
  e().Advance(0.02);
  EXPECT_DOUBLE_EQ(focus.alpha(), 0);

  eng::Obj other = eng::Create(eng::Kind::Sprite, "spr_glow", eng::InterfaceRoot());
  // The third argument names the sprite directly; the leave call above had none and reached the
  // one ending in "_focus".
  eng::Call("interface", "ButtonMouseEnterAnim", {"btn_int_x", "x", "spr_glow"});
  EXPECT_EQ(e().display().cursor, 4);
  EXPECT_TRUE(other.animating(eng::Prop::Alpha));
  // The sprite has no fade left to cover, so the animation does start but one frame ends it.
  e().Frame();
  EXPECT_FALSE(other.animating(eng::Prop::Alpha));
  EXPECT_DOUBLE_EQ(other.alpha(), 1);
}

}  // namespace

namespace {

TEST_F(InterfaceTest, HintTeleportDialogSoundsBeforeItShows) {
  RegisterFake("assets/interface/int_dialog_hint", "int_dialog_hint", {"Show", "Hide"});
  PutModule("common_impl", {"SoundSfx"});
  StartInterface();
  eng::Call("interface", "DialogHintAdd", {20});
  EXPECT_EQ(eng::O("int_dialog_hint").z(), 20);
  eng::Call("interface", "DialogHintShow", {"rm_home"});
  // The log is not cleared after set-up here, so the Init line with the z passed to DialogHintAdd
  // comes first. The sound must precede Show.
  EXPECT_EQ(qvtest::Calls(), (std::vector<std::string>{"int_dialog_hint.Init(20)",
                                                      "common_impl.SoundSfx(reserved/aud_click_menu)",
                                                      "int_dialog_hint.Show(rm_home)"}));
}

TEST_F(InterfaceTest, ModeWordIsCasualOnlyForCasual) {
  StartInterface();
  for (auto [mode, word] : {std::pair{0, "casual"}, {1, "adv"}, {2, "adv"}, {3, "adv"}}) {
    // The mode is read from the save at each call, so changing it needs no restart of the
    // interface.
    game::Save()["gamemode"] = mode;
    EXPECT_EQ(eng::Call("interface", "GetGameModeDesc").str(), word) << mode;
  }
}

}  // namespace
