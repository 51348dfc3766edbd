/*
 * Drives the two recharging buttons from one class, with a Spec that names their objects and picks
 * between the hint's and the skip's behaviour. ChangeToReload starts a chain of ReloadAnim polls,
 * each of which reads the recharge timer, seeks the progress video to the matching frame and arms
 * the next poll. ChangeToStatic swaps to the charged look and starts the idle loop, in which a
 * random video waits, plays and then starts the next round. Since the frame is computed afresh
 * from the timer, a late or skipped poll does not make the progress drift.
 */
#include "game/interface/int_button_recharge_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr double kTail = 5.5;                       // the last seconds of a recharge
constexpr double kTailFrames = 99;                  // 900 / 50 x 5.5
constexpr double kEvenFrames = 900 - kTailFrames;   // 801
// Frames are whole: a value a rounding error below a whole one counts as it.
constexpr double kFrameEps = 1e-6;

// Active and visible change together here; a missing object is passed over, so callers need no
// check of their own.
void Enable(eng::Obj o, bool on) {
  if (o.exists()) o.active(on).visible(on);
}
void Enable(const std::string& name, bool on) { Enable(eng::Obj(name), on); }
}  // namespace

// For a span of 60 s with 30 s left, the even part gives 30 / (54.5 / 801) = 440.9, so frame 440.
// With 2.75 s left the tail gives 2.75 x 18 + 801 = 850.5, so frame 850. Both formulas meet at
// frame 801 when 5.5 s remain. A span of 4 s starts inside the tail, at 1.5 x 18 + 801 = frame
// 828.
int ProgressFrame(double span, double remaining) {
  const double c = span - remaining;
  // The even part divides by the span beyond the tail; a span of the tail or
  // less runs inside the tail frames only.
  double f = remaining > kTail && span > kTail ? c / ((span - kTail) / kEvenFrames)
                                               : (c + kTail - span) / (kTail / kTailFrames) + kEvenFrames;
  // Clamping does not remove a NaN, and casting one to int is undefined, so a result that is not
  // finite becomes frame 0.
  if (!std::isfinite(f)) f = 0;
  f = std::clamp(f + kFrameEps, 0.0, static_cast<double>(RechargeButtonImpl::RELOAD_ANIM_FRAME_COUNT));
  return static_cast<int>(std::floor(f));
}

RechargeButtonImpl::RechargeButtonImpl(const Spec& spec) : WidgetImpl(spec.core + "_impl"), spec_(Kept(spec)) {
  Def("ShowAnim", this, &RechargeButtonImpl::ShowAnim);
  Def("HideAnim", this, &RechargeButtonImpl::HideAnim);
  Def("ChangeToStatic", this, &RechargeButtonImpl::ChangeToStatic);
  Def("ChangeToReload", this, &RechargeButtonImpl::ChangeToReload);
  Def("StartAnimStaticCicle", this, &RechargeButtonImpl::StartAnimStaticCicle);
  Def("StopAnimStaticCicle", this, &RechargeButtonImpl::StopAnimStaticCicle);
  Def("SetHardcore", this, &RechargeButtonImpl::SetHardcore);
  Def("PauseLevel", this, &RechargeButtonImpl::PauseLevel);
  Def("WideScreenUpdate", this, &RechargeButtonImpl::WideScreenUpdate);
  // The hint's progress is polled by a textual call; the skip's is private.
  if (spec_.hint) {
    Def("ReloadAnim", this, &RechargeButtonImpl::ReloadAnim);
    Def("StartAnimReloadBegin", this, &RechargeButtonImpl::StartAnimReloadBegin);
    Def("EndAnimReloadBegin", this, &RechargeButtonImpl::EndAnimReloadBegin);
    Def("StartAnimReload", eng::Fn([](const eng::Args&) -> eng::Value { return StartAnimReload(), eng::Value(); }));
  }
  Const("RELOAD_ANIM_FRAME_COUNT", RELOAD_ANIM_FRAME_COUNT);
  Const("RELOAD_BEGIN_ANIM_TIME", RELOAD_BEGIN_ANIM_TIME);
  Const("BUTTON_MOUSE_OVER_ANIM_TIME", kHoverFadeTime);
  Const("SHOW_ANIM_TIME", SHOW_ANIM_TIME);
  Const("STATIC_TIMER_NAME", StaticTimer());
  // Read through a getter because the index changes with each idle round, unlike the constants
  // above.
  DefField("CURRENT_STATIC_NUMBER", [this] { return eng::Value(current_static_); });
}

void RechargeButtonImpl::Init() {
  Anchor(1, 0);
  // Init rebuilds the list from the holder's children, so running it again does not double the
  // entries.
  statics_.clear();
  const eng::Obj holder = Part("_static");
  if (const eng::Object* h = holder.get()) {
    statics_.reserve(h->children.size());
    for (const eng::Object* v : h->children) statics_.push_back(v->name);
  } else {
    holder.children();  // its trace line
  }
  current_static_ = 0;
  const std::string& core = spec_.core;
  const HoverLook& hover = KeptFor<HoverLook>(
      core, [&core] { return HoverLook{{"spr_" + core + "_button_focus", "spr_" + core + "_button_txt"}, "", ""}; });
  // The press areas share one look and one core name, so hovering over any of them lights the same
  // glow sprites.
  for (const std::string& area : spec_.press_areas) BindButton(area, core, hover);
}

const std::string& RechargeButtonImpl::StaticTimer() const {
  return KeptFor<std::string>(spec_.core, [this] { return "tmr_" + spec_.core + "_static"; });
}

bool RechargeButtonImpl::Charging() const { return eng::CallIf(spec_.core, "charging").truthy(); }

// The core hears of the end through EventAnimEnd with the same id it passed in. The fade starts
// from the given alpha, not the present one, so turning back midway jumps to the other end first.
void RechargeButtonImpl::Fade(const std::string& id, double from, double to) {
  eng::Obj root(spec_.core);
  if (!root.exists()) return Report(id);
  const std::string core = spec_.core;
  root.animate(eng::ch::kAlpha, {{0, 3, {from}}, {SHOW_ANIM_TIME, 3, {to}}}, [core, id] { eng::CallIf(core, "EventAnimEnd", {id}); });
}

void RechargeButtonImpl::ShowAnim(const std::string& id) { Fade(id, 0, 1); }
void RechargeButtonImpl::HideAnim(const std::string& id) { Fade(id, 1, 0); }

void RechargeButtonImpl::ChangeToStatic() {
  Enable(Part("_reload"), false);
  Enable(Part("_static"), true);
  if (spec_.hint) {
    Enable(spec_.progress, false);
    Enable(spec_.begin, false);
    // The hint's charged look holds its recharge timer where it stands.
    eng::Obj timer("tmr_" + spec_.core + "_reload");
    if (timer.exists()) timer.timer_stop();
  }
  if (!statics_.empty()) StartAnimStaticCicle();
}

// The idle loop must stop first, or its timer could start a video in the group that is being
// hidden. The hint goes straight to polling. The skip may first play its begin video; the polls
// then start when that video ends, and the first one lands on the frame for the time already gone.
void RechargeButtonImpl::ChangeToReload(bool from_begin) {
  StopAnimStaticCicle();
  Enable(Part("_static"), false);
  Enable(Part("_reload"), true);
  if (spec_.hint) {
    Enable(spec_.progress, true);
    ReloadAnim(false);
    return;
  }
  eng::Obj begin(spec_.begin);
  if (begin.exists()) begin.video_stop();
  if (from_begin && begin.exists()) {
    Enable(spec_.progress, false);
    Enable(begin, true);
    const std::string self = name();
    begin.video_play([self] {
      if (auto* look = eng::E().modules().Find<RechargeButtonImpl>(self)) look->ReloadAnim(true);
    });
    return;
  }
  ReloadAnim(true);
}

// One step of the polling chain: it seeks the video, then arms the next step 0.03 s ahead while
// time remains. The argument matters only to the skip, whose first step swaps the begin video for
// the progress video.
void RechargeButtonImpl::ReloadAnim(bool first_step) {
  // Once charged there is nothing to follow: a recharge cut short leaves its
  // remainder on the timer, and the poll would re-arm for ever.
  if (!Charging()) return;
  eng::Obj progress(spec_.progress);
  if (first_step && !spec_.hint) {
    Enable(spec_.begin, false);
    Enable(progress, true);
  }
  eng::Obj timer("tmr_" + spec_.core + "_reload");
  if (!timer.exists()) return;
  const double span = eng::CallIf(spec_.core, "GetTimeFull").num(0);
  const double remaining = timer.timer_remaining();
  if (progress.exists()) progress.video_seek(ProgressFrame(span, remaining));
  // Only the skip shows its progress video on each step. Doing so for the hint would bring the
  // video back while StartAnimReloadBegin keeps it hidden behind the discharge video.
  if (spec_.hint)
    timer.timer_clear_end();  // the end of a hint's recharge is found here
  else
    Enable(progress, true);
  if (remaining > 0) {
    eng::Obj poll("tmr_" + spec_.core + "_reload_anim");
    if (!poll.exists()) {
      eng::Log(name() + ": no polling timer " + poll.name());
      return;
    }
    if (spec_.hint) {
      // This textual call needs ReloadAnim to be registered, which the constructor does for the
      // hint alone. It passes no argument, which is harmless as the hint's look ignores
      // first_step.
      poll.timer_start(POLL_TIME, eng::Handler(name() + ".ReloadAnim();"));
    } else {
      const std::string self = name();
      poll.timer_start(POLL_TIME, [self] {
        if (auto* look = eng::E().modules().Find<RechargeButtonImpl>(self)) look->ReloadAnim(false);
      });
    }
  } else if (spec_.hint) {
    // At zero the hint reports the end itself; for the skip the chain simply stops here.
    EndAnimReload();
    Enable(progress, false);
  }
}

// Tells the core first, then rewinds the progress video to frame 0, so that the next recharge does
// not open on the last frame of this one.
void RechargeButtonImpl::EndAnimReload() {
  eng::Call(spec_.core, "EventAnimEnd", {"reload"});
  eng::Obj progress(spec_.progress);
  if (progress.exists()) {
    progress.video_stop();
    progress.video_seek(0);
  }
  eng::Obj pic("obj_" + spec_.core);
  if (pic.exists()) pic.alpha(1);
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hinton"});
}

// Hides the progress video while the discharge video plays; the end of that video calls
// EndAnimReloadBegin by name to bring it back.
void RechargeButtonImpl::StartAnimReloadBegin() {
  Enable(spec_.progress, false);
  eng::Obj begin(spec_.begin);
  if (begin.exists()) {
    Enable(begin, true);
    begin.alpha(1);
    begin.video_stop();
    const std::string self = name();
    begin.video_play([self] { eng::CallIf(self, "EndAnimReloadBegin"); });
  }
  Enable("vid_" + spec_.core + "_static", false);
}

void RechargeButtonImpl::EndAnimReloadBegin() {
  Enable(spec_.begin, false);
  // The polling went on meanwhile: the progress comes back on the frame of the moment.
  if (Charging()) Enable(spec_.progress, true);
}

// A look of the recharge start that no caller uses; its variant is a save
// key that nothing writes, so only the sound plays.
void RechargeButtonImpl::StartAnimReload() {
  eng::PlaySound("assets/levels/common/audio/aud_hinton_sfx", eng::SoundChannel::Effect);
  const int v = Int(FindObject(&Save(), {"widget"}), "hint_type_frog", 1, 4, 0);
  if (v == 0) return;
  eng::PlaySound("assets/levels/common/audio/oth/aud_hinton_sfx", eng::SoundChannel::Effect);
  eng::Obj pic("obj_int_button_hint");
  if (v == 2) {
    if (pic.exists()) pic.pos(-15, 32);
    eng::Obj vid("obj_vid_int_button_hint_reload");
    if (!vid.exists()) return;
    vid.pos(58, -77).angle(-4.25);
    vid.animate(eng::ch::kAngle, {{0, 0, {-4.25}}, {0.5, 0, {0}}});
    vid.animate(eng::ch::kPos, {{0, 0, {58, -77}}, {0.15, 0, {-7, -96}}, {0.3, 0, {-67, -71}}, {0.5, 0, {58, -77}}});
  } else if (v == 4 && pic.exists()) {
    pic.pos(2, 32);
    pic.animate(eng::ch::kY, {{0, 0, {32}}, {0.5, 0, {30}}, {1.5, 0, {34}}, {2, 0, {32}}}, {}, {true, false});
  }
}

// One round of the idle loop: a random video is shown at once but plays only after the delay, and
// its end starts the next round. The same video may come up twice running. The hint's delay is
// drawn in tenths, so 37 gives 3.7 s, while the skip's is a whole number of seconds.
void RechargeButtonImpl::StartAnimStaticCicle() {
  if (statics_.empty()) return;
  const double delay = spec_.hint ? eng::RandInt(30, 50) / 10.0 : eng::RandInt(3, 5);
  current_static_ = eng::RandInt(0, static_cast<int>(statics_.size()) - 1);
  // Must come before the chosen video is enabled, since it hides every video in the list, and
  // before StartTimer, since it deletes the timer.
  StopAnimStaticCicle();
  // Names kept for the run: the timer's action holds them by address.
  const std::string* video = &KeptName(statics_[static_cast<size_t>(current_static_)]);
  Enable(*video, true);
  const std::string* self = &kept_name();
  eng::Value then(eng::Fn([video, self](const eng::Args&) -> eng::Value {
    if (!eng::Exists(*video)) return {};
    eng::O(*video).video_play([self] { eng::CallIf(*self, "StartAnimStaticCicle"); });
    eng::O(*video).video_background();
    return {};
  }));
  eng::CallIf("common_impl", "StartTimer", {StaticTimer(), delay, then});
  // The idle loop never ends by itself: nothing waits for it.
  if (eng::Exists(StaticTimer())) eng::O(StaticTimer()).timer_background();
}

// Deleting the timer drops a play that is still waiting; stopping the videos alone would let it
// start one later.
void RechargeButtonImpl::StopAnimStaticCicle() {
  for (const std::string& v : statics_) {
    eng::Obj o(v);
    if (!o.exists()) continue;
    Enable(o, false);
    o.video_stop();
  }
  eng::Obj timer(StaticTimer());
  if (timer.exists()) timer.del();
}

void RechargeButtonImpl::SetHardcore(bool on) {
  // The normal look is only hidden and shown; the hardcore look also switched.
  eng::Obj normal = Part("_active");
  if (normal.exists()) normal.visible(!on);
  Enable(Part("_hardcore"), on);
  if (spec_.hint) {
    // The hint can always be pressed.
    eng::Obj button("obj_" + spec_.core + "_button");
    if (button.exists()) button.visible(true).input(true);
  }
}

// 1 pauses and 0 resumes; other values leave the button as it is.
void RechargeButtonImpl::PauseLevel(int pause) {
  eng::Obj root(spec_.core);
  if (root.exists() && (pause == 0 || pause == 1)) root.active(pause == 0);
}

void RechargeButtonImpl::WideScreenUpdate() {
  eng::Obj back("spr_" + spec_.core + "_back_add");
  if (back.exists()) back.visible(WideScreenOffset() > 0);
}

namespace {
// The two looks' specs, made once for the run.
const RechargeButtonImpl::Spec& HintLookSpec() {
  static const RechargeButtonImpl::Spec spec{"int_button_hint",
                                             "vid_int_button_hint_loader",
                                             "vid_int_button_hint_close",
                                             true,
                                             {"spr_int_button_hint_button_back", "obj_int_button_hint_button"}};
  return spec;
}
const RechargeButtonImpl::Spec& SkipLookSpec() {
  static const RechargeButtonImpl::Spec spec{
      "int_button_skip", "vid_int_button_skip_reload", "vid_int_button_skip_reload_begin", false,
      {"obj_int_button_skip_button"}};
  return spec;
}
}  // namespace

IntButtonHintImpl::IntButtonHintImpl() : RechargeButtonImpl(HintLookSpec()) {}

IntButtonSkipImpl::IntButtonSkipImpl() : RechargeButtonImpl(SkipLookSpec()) {}

}  // namespace game
