/*
 * Shows one cut-scene at a time and lets one more wait while the current one closes. `object_`
 * marks an open cut-scene, `closing_` its closing animation and `waiting_` the request that
 * follows; the "hide" end resets the first two and then starts the third. The skip label comes in
 * through "show", a timer when there is a delay, and "skip_show". Subtitles run beside this and
 * touch none of that state.
 */
#include "game/shared/interface/int_dialog_video.h"

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/device.h"
#include "game/shared/interface/dialog_look.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {
constexpr const char* kSkip = "obj_int_dialog_video_skip";
constexpr const char* kSkipText = "txt_int_dialog_video_skip";
constexpr const char* kBlocker = "obj_int_dialog_video_input";
constexpr const char* kSubtitle = "txt_int_dialog_video_subtitle";
constexpr const char* kSkipTimer = "tmr_int_dialog_video_skip";
constexpr const char* kIntroRoom = "rm_intro";

// `Show` switches this on and the "hide" end switches it off, so every way of closing must reach
// that end.
void KeepAwake(bool on) {
  if (InDevices()) eng::E().platform().keep_awake = on;
}
}  // namespace

IntDialogVideo::IntDialogVideo() : WidgetCore("int_dialog_video") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        // The second test makes a numeric 0 mean no blocking; a true value that is no number takes
        // the default 1 and blocks.
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1).truthy() && eng::Arg(a, 1).num(1) != 0, eng::Arg(a, 2),
             eng::Arg(a, 3).num(0));
        return {};
      }));
  Def("Hide", this, &IntDialogVideo::Hide);
  Def("SkipClick", this, &IntDialogVideo::SkipClick);
  Def("GetDialogVideoActive",
      eng::Fn([this](const eng::Args&) -> eng::Value { return object_ ? eng::Value(*object_) : eng::Value(); }));
  Def("ShowSubtitle", eng::Fn([this](const eng::Args& a) -> eng::Value {
        // The payload is the second argument; the first is not read.
        ShowSubtitle(eng::Arg(a, 1).json());
        return {};
      }));
  Def("HideSubtitle", this, &IntDialogVideo::HideSubtitle);
}

void IntDialogVideo::Init(const eng::Value& z) {
  LoadImplementation("dialog_video");
  object_.reset();
  skip_ = eng::Value();
  closing_ = false;
  waiting_.reset();
  AttachToInterface(z.num(0));
  Listen(eng::msg::kSubtitles, [this](eng::Json& p) { ShowSubtitle(p); });
  AnchorOnTextureUpdate("dialog_video");
  SetSkipClicked(false);
}

void IntDialogVideo::Show(const std::string& object, bool blocking, const eng::Value& skip, double delay) {
  // While a cut-scene is open and not closing, a new request is dropped. During the close the
  // first request is kept and later ones are dropped.
  if (object_) {
    // The cut-scene that follows one still closing waits for its frame.
    if (closing_ && !waiting_) waiting_ = Request{object, blocking, skip, delay};
    return;
  }
  // Comes after the early return, so a request that waits switches this on only when its turn
  // comes.
  KeepAwake(true);
  ReportDialogOpened(object);
  root().active(true).visible(true).input(true);
  eng::Obj label(kSkip), timer(kSkipTimer);
  label.input(false).visible(delay == 0);
  if (timer.exists()) timer.timer_stop();
  FitLabelRect(kSkip, kSkipText);
  object_ = object;
  skip_ = skip;
  // An empty name opens the frame without a video. `object_` is set all the same, so it counts as
  // open and needs a `Hide`.
  if (!object.empty()) {
    eng::Obj video(object);
    if (video.exists()) {
      video.z(-1000);
      video.attach(root());
    }
  }
  eng::Obj(kBlocker).input(blocking);
  Animate("ShowAnim", "show", {}, eng::Json{{"delay", delay}});
}

void IntDialogVideo::Hide() {
  if (!object_) return;
  if (closing_) {
    // The cut-scene that waited for its frame ended before it got one.
    waiting_.reset();
    return;
  }
  // Set before `Animate`, so that an end reported during the call can reset it.
  closing_ = true;
  eng::Obj(kSkip).input(false);
  Animate("HideAnim", "hide");
}

void IntDialogVideo::SkipClick() {
  SetSkipClicked(true);
  // Without a function the click only sets the flag; sound and cut-scene go on.
  if (!skip_.is_fn()) return;
  // The intro's video keeps its sound through its own ending.
  if (eng::CallIf("room", "GetCurrent").str() != kIntroRoom) {
    if (eng::Mod("common_impl"))
      eng::CallIf("common_impl", "SoundVid", {0});
    else
      eng::Log("SoundVid: no sound service runs");
  }
  // Runs a copy, because the function may lead to the "hide" end, which clears `skip_` during the
  // call.
  eng::Value f = skip_;
  f();
}

void IntDialogVideo::ShowSubtitle(const eng::Json& params) {
  // Only the number 1 shows a subtitle; `true`, 2, a missing key or a payload that is no object
  // hides it.
  const bool show = params.is_object() && params.contains("show") && params["show"].is_number() &&
                    params["show"].get<double>() == 1;
  if (!show) {
    HideSubtitle();
    return;
  }
  // A show without a string "text_id" still plays, with an empty text.
  const std::string text = params.contains("text_id") && params["text_id"].is_string()
                               ? params["text_id"].get<std::string>()
                               : std::string();
  eng::Obj(kSubtitle).text(text);
  Animate("SubtitleShowAnim", "subtitle_show");
}

void IntDialogVideo::HideSubtitle() { Animate("SubtitleHideAnim", "subtitle_hide"); }

void IntDialogVideo::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "show") {
    const double delay = params.value("delay", 0.0);
    if (delay <= 0) {
      eng::Obj(kSkip).input(true);
      return;
    }
    eng::Obj timer(kSkipTimer);
    if (!timer.exists()) {
      eng::Log("int_dialog_video: no skip timer " + std::string(kSkipTimer));
      return;
    }
    const std::string self = name();
    // The callback holds only the name, so a label or widget that is gone by then is passed over.
    timer.timer_start(delay, [self] {
      if (!eng::Exists(kSkip)) return;
      eng::O(kSkip).visible(true);
      if (auto* me = dynamic_cast<IntDialogVideo*>(eng::Mod(self))) me->Animate("SkipShowAnim", "skip_show");
    });
  } else if (id == "skip_show") {
    eng::Obj(kSkip).input(true);
  } else if (id == "hide") {
    const std::string object = object_.value_or("");
    // A skipped cut-scene leaves with its video stopped: none plays on unseen.
    if (!object.empty() && eng::Exists(object) && eng::O(object).parent().name() == name()) {
      eng::O(object).video_stop();
      eng::O(object).detach();
    }
    // Comes before the waiting request is shown, since that `Show` switches it on again.
    KeepAwake(false);
    ReportDialogClosed(object);
    object_.reset();
    skip_ = eng::Value();
    closing_ = false;
    root().active(false).visible(false).input(false);
    // Must follow the resets above, as `Show` returns at once while `object_` is set. If B and
    // then C are asked for while A closes, B is shown here and C was dropped.
    if (waiting_) {
      Request next = std::move(*waiting_);
      // Emptied before the call, so that the new cut-scene starts with no request behind it.
      waiting_.reset();
      Show(next.object, next.blocking, next.skip, next.delay);
    }
  }
}

}  // namespace game
