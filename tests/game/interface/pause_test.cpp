/*
 * Sends the pause and application messages to the overlay and checks what stops and what comes
 * back: clicks, level, music, the cut-scene video and the open conversation. Platform and editor
 * flag go into the engine's options before it is built, so each combination has its own fixture on
 * top of a shared one. On the desktop the overlay is shown and hidden by its own messages, while
 * the phone tests go through the application being paused and resumed.
 */
#include "engine/messages.h"
#include "game/shared/interface/int_pause.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::InterfaceTest;

constexpr const char* kOverlay = "obj_int_pause_pause";

eng::EngineOptions On(const char* platform, bool editor = false) {
  eng::EngineOptions o = qvtest::Options("");
  o.platform.name = platform;
  o.platform.editor = editor;
  return o;
}

// A level with the pause overlay, an open conversation, a running cut-scene
// video and music.
class PauseTest : public InterfaceTest {
 protected:
  explicit PauseTest(const char* platform, bool editor = false) : InterfaceTest(On(platform, editor)) {
    StartInterface().WidgetAdd(game::InterfaceWidget_Pause, 1800);
    eng::Create(eng::Kind::Node, "int_dialog_character", eng::InterfaceRoot());
    eng::Obj video = eng::Create(eng::Kind::Video, "vid_cutscene", eng::InterfaceRoot());
    video.video_play();
    // Names the running video, as the real dialog module would be asked to, so it can be looked up
    // by that name.
    PutModule("int_dialog_video", {}).Def(
        "GetDialogVideoActive", eng::Fn([](const eng::Args&) { return eng::Value("vid_cutscene"); }));
    eng::PlaySound("aud_track1_mus_env", eng::SoundChannel::Music, true);
  }
  // A track missing from the sound list counts as not paused.
  bool MusicPaused() {
    for (const auto& s : e().runtime().Sounds())
      if (s.path == "aud_track1_mus_env") return s.paused;
    return false;
  }
  // Built before the constructor body adds the overlay, so it has to work as a handle by name.
  eng::Obj overlay{kOverlay};
};

// TEST_F needs a fixture without constructor arguments, so each platform is bound in a type of its
// own.
struct DesktopPauseTest : PauseTest {
  DesktopPauseTest() : PauseTest("pc") {}
};
struct AndroidPauseTest : PauseTest {
  AndroidPauseTest() : PauseTest("android") {}
};
struct IosPauseTest : PauseTest {
  IosPauseTest() : PauseTest("ios") {}
};
struct EditorPauseTest : PauseTest {
  EditorPauseTest() : PauseTest("pc", true) {}
};

TEST_F(DesktopPauseTest, OverlayCatchesClicksAndTheLevelRuns) {
  eng::Create(eng::Kind::Sprite, "gfx_room_door", eng::LevelRoot()).pos(300, 300).size(100, 100).input(true);
  eng::Send(eng::msg::kPauseShow);
  EXPECT_TRUE(overlay.visible() && overlay.active() && overlay.input());
  EXPECT_DOUBLE_EQ(overlay.alpha(), 1);
  EXPECT_EQ(ClickAt(300, 300)->name, kOverlay);
  EXPECT_FALSE(e().level_paused());
  EXPECT_FALSE(MusicPaused());
  // Phones' messages mean nothing here.
  eng::Send(eng::msg::kAppResumed);
  EXPECT_TRUE(overlay.visible());

  eng::Send(eng::msg::kPauseHide);
  e().Advance(0.2);
  EXPECT_TRUE(overlay.visible());
  // The fade out takes about 0.3 s: the overlay is still there after 0.2 s and gone after 0.31 s,
  // together with its hold on clicks.
  e().Advance(0.11);
  EXPECT_FALSE(overlay.visible() || overlay.active() || overlay.input());
  EXPECT_EQ(ClickAt(300, 300)->name, "gfx_room_door");
}

TEST_F(AndroidPauseTest, BackgroundPausesEverythingAndTheReturnResumesIt) {
  eng::Send(eng::msg::kAppPaused);
  EXPECT_TRUE(overlay.visible());
  // Unlike on the desktop, the overlay does not take clicks here.
  EXPECT_FALSE(overlay.input());
  EXPECT_TRUE(e().level_paused());
  EXPECT_TRUE(MusicPaused());
  EXPECT_TRUE(eng::O("vid_cutscene").video_paused());
  EXPECT_FALSE(eng::O("int_dialog_character").active());
  // A second pause keeps the remembered conversation.
  eng::Send(eng::msg::kAppPaused);

  eng::Send(eng::msg::kAppResumed);
  EXPECT_FALSE(e().level_paused());
  EXPECT_FALSE(MusicPaused());
  EXPECT_FALSE(eng::O("vid_cutscene").video_paused());
  // Had the second pause looked again, it would have found the conversation already inactive, and
  // the return would leave it off.
  EXPECT_TRUE(eng::O("int_dialog_character").active());
  e().Advance(0.31);
  EXPECT_FALSE(overlay.visible());
}

TEST_F(AndroidPauseTest, ReturnKeepsALevelPauseThatTheOverlayDidNotSet) {
  // The in-game options paused the level before the application went away.
  e().SetLevelPause(true);
  eng::Send(eng::msg::kAppPaused);
  eng::Send(eng::msg::kAppResumed);
  // The return undoes only what the overlay itself paused: the music plays again, but the level
  // was paused before and stays so.
  EXPECT_TRUE(e().level_paused());
  EXPECT_FALSE(MusicPaused());
  e().Advance(0.31);
  EXPECT_FALSE(overlay.visible());
}

TEST_F(IosPauseTest, UnpausedMessageEndsThePause) {
  eng::Send(eng::msg::kAppPaused);
  eng::Send(eng::msg::kAppResumed);
  // On ios the resumed message is not enough; the level stays paused until the separate unpaused
  // message arrives.
  EXPECT_TRUE(e().level_paused());
  eng::Send(eng::msg::kAppUnpaused);
  EXPECT_FALSE(e().level_paused());
}

TEST_F(EditorPauseTest, NothingChangesInAnEditorBuild) {
  eng::Send(eng::msg::kPauseShow);
  eng::Call("int_pause", "Hide");
  e().Advance(0.5);
  EXPECT_FALSE(overlay.visible());
  EXPECT_DOUBLE_EQ(overlay.alpha(), 0);
}

TEST_F(DesktopPauseTest, RemovedOverlayHearsNothing) {
  eng::Call("interface", "WidgetRemove", {game::InterfaceWidget_Pause});
  // Count gives the listeners of a message, so zero means the removed widget has dropped its
  // subscriptions.
  EXPECT_EQ(e().messages().Count(eng::msg::kPauseShow), 0u);
  EXPECT_EQ(e().messages().Count(eng::msg::kPauseHide), 0u);
}

}  // namespace
