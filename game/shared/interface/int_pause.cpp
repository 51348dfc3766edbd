#include "game/shared/interface/int_pause.h"

#include "engine/engine.h"
#include "engine/messages.h"

namespace game {

namespace {
constexpr const char* kOverlay = "obj_int_pause_pause";

std::string ShownVideo() { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").str(); }
}  // namespace

IntPause::IntPause() : WidgetCore("int_pause") { Def("Hide", this, &IntPause::End); }

bool IntPause::OnPhone() {
  const std::string& n = eng::E().platform().facts.name;
  return n == "ios" || n == "android";
}

void IntPause::Init(const eng::Value& z) {
  LoadImplementation("pause");
  AttachToInterface(z.num(0));
  Listen(eng::msg::kPauseShow, [this](eng::Json&) { Start(); });
  Listen(eng::msg::kPauseHide, [this](eng::Json&) { End(); });
  const std::string& platform = eng::E().platform().facts.name;
  if (OnPhone()) Listen(eng::msg::kAppPaused, [this](eng::Json&) { Start(); });
  if (platform == "android") Listen(eng::msg::kAppResumed, [this](eng::Json&) { End(); });
  if (platform == "ios") Listen(eng::msg::kAppUnpaused, [this](eng::Json&) { End(); });
}

void IntPause::Start() {
  if (eng::E().platform().facts.editor) return;
  Animate("ShowAnim", "show");
  if (!OnPhone()) return;
  if (eng::Exists(kOverlay)) eng::O(kOverlay).input(false);
  if (!eng::E().level_paused()) {
    paused_level_ = true;
    eng::E().SetLevelPause(true);
  }
  eng::E().runtime().SoundPauseAll(true);
  std::string video = ShownVideo();
  if (!video.empty() && eng::Exists(video)) eng::O(video).video_pause();
  dialogs_.Take();
}

void IntPause::End() {
  if (eng::E().platform().facts.editor) return;
  Animate("HideAnim", "hide");
  if (!OnPhone()) return;
  if (paused_level_) {
    paused_level_ = false;
    eng::E().SetLevelPause(false);
  }
  eng::E().runtime().SoundPauseAll(false);
  std::string video = ShownVideo();
  if (!video.empty() && eng::Exists(video)) eng::O(video).video_resume();
  dialogs_.Release();
}

}  // namespace game
