/*
 * Fades the caption in and out and runs the voice that goes with it, including a lip-sync video
 * attached to the shown zoom-in or room. The request arrives in the bbt_ fields of CommonImpl:
 * ShowAnim takes up the voice and notes it in taken_voice_, and HideLipSink compares the two to
 * tell a voice that was shown from one still waiting. HideAnim normally calls HideLipSink before
 * it fades the caption. Timers and animation ends reach the caption through its core module's
 * name, with Hide and EventAnimEnd.
 */
#include "game/interface/int_blackbartext_impl.h"

#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_blackbartext";
constexpr const char* kClickArea = "obj_int_blackbartext_transpanent";
constexpr const char* kPortraits = "obj_int_blackbartext_character_root";
constexpr const char* kPortraitPrefix = "spr_int_blackbartext_character_";
constexpr const char* kGuardPrefix = "tmr_int_blackbartext_voice_";

// Replaces a leading prefix only; a name that does not start with `from` comes back unchanged, so
// a voice may be given in either its aud_ or its vid_ form.
std::string Swap(const std::string& s, const std::string& from, const std::string& to) {
  return StartsWith(s, from) ? to + s.substr(from.size()) : s;
}

// The open zoom-in, else the current room; "" with neither.
std::string ShownPlace() {
  Common* c = Common::Get();
  if (!c) return "";
  std::string zz = c->GetCurrentSubRoom();
  return zz.empty() ? c->GetCurrentRoom() : zz;
}

// Starts from the current alpha, so a fade that interrupts another one carries on without a jump.
void FadeTo(const eng::Obj& o, double to, double time, eng::Handler end = {}) {
  double from = o.alpha();
  eng::Obj(o).animate(eng::ch::kAlpha, {{0, 0, {from}}, {time, 0, {to}}}, std::move(end));
}

// Without CommonImpl there is no timer to wait on, so the work is done at once rather than
// dropped.
void Later(double time, std::function<void()> f) {
  if (CommonImpl* ci = CommonImpl::Get())
    ci->StartTimer("", time, std::move(f), false);
  else
    f();
}
}  // namespace

IntBlackBarTextImpl::IntBlackBarTextImpl() : WidgetImpl("int_blackbartext_impl") {
  Def("ShowAnim", this, &IntBlackBarTextImpl::ShowAnim);
  Def("HideAnim", eng::Fn([this](const eng::Args& a) -> eng::Value {
        HideAnim(eng::Arg(a, 0).str());
        return {};
      }));
  Def("HideLipSink", eng::Fn([this](const eng::Args& a) -> eng::Value {
        HideLipSink(eng::Arg(a, 0).str());
        return {};
      }));
  Def("WideScreenUpdate", [](const eng::Args&) -> eng::Value { return {}; });
}

void IntBlackBarTextImpl::Init() {
  Anchor(0);
  Const("SHOW_TIME", SHOW_TIME);
  Const("HIDE_TIME", HIDE_TIME);
  taken_voice_.clear();
  eng::Obj area(kClickArea);
  if (area.exists()) {
    std::string self = core();
    area.on(eng::Ev::Down, [self] { eng::CallIf(self, "MouseDown"); });
  } else {
    eng::Log("int_blackbartext_impl: no click area " + std::string(kClickArea));
  }
}

// Drops the first three characters of the place: "rm_hall" with "aud_greet" gives
// "vid_hall_vid_greet". A place of three characters or fewer has nothing left after the cut and
// gives an empty name.
std::string IntBlackBarTextImpl::LipSyncVideo(const std::string& place, const std::string& voice) {
  if (place.size() <= 3) return "";
  return "vid_" + place.substr(3) + "_" + Swap(voice, "aud_", "vid_");
}

void IntBlackBarTextImpl::ShowAnim(const std::string& id) {
  CommonImpl* ci = CommonImpl::Get();
  eng::Obj text(kText);
  eng::Obj holder(kPortraits);
  for (const eng::Obj& c : holder.children()) c.detach();
  // The full width is set again on every show, because an earlier caption with a portrait may have
  // left the text shifted and narrowed.
  text.x(TEXT_X).max_w(TEXT_W);
  if (ci && !ci->bbt_character.empty()) {
    eng::Obj portrait(kPortraitPrefix + ci->bbt_character);
    if (portrait.exists() && holder.exists()) {
      portrait.attach(holder);
      text.x(PORTRAIT_TEXT_X).max_w(PORTRAIT_TEXT_W);
    }
  }

  bool lipsync = false;
  if (ci && !ci->bbt_voice.empty()) {
    const std::string voice = ci->bbt_voice;
    taken_voice_ = voice;
    const std::string guard = kGuardPrefix + voice;
    // While the guard timer of this voice exists, neither the video nor the sound is started
    // again; the caption then fades in as one without lip-sync.
    if (!eng::Exists(guard)) {
      std::string place = ShownPlace();
      eng::Obj video(place.empty() ? std::string() : LipSyncVideo(place, voice));
      if (!place.empty() && video.exists()) {
        video.attach(eng::O(place));
        FadeTo(video, 1, SHOW_TIME);
        std::string self = core();
        video.video_play([self] { eng::CallIf(self, "Hide"); });
        eng::Obj changer(ci->bbt_voice_vid_changer);
        // The object the video stands in for fades out as the video fades in; HideLipSink brings
        // it back.
        if (!ci->bbt_voice_vid_changer.empty() && changer.exists()) FadeTo(changer, 0, SHOW_TIME);
        lipsync = true;
      }
      SoundVoice(Swap(voice, "vid_", "aud_"));
    }
    // The guard restarts with every show of the voice.
    if (eng::Exists(guard)) eng::O(guard).del();
    if (ci) ci->StartTimer(guard, VOICE_GUARD_TIME, nullptr, false);
  }
  // The speaker counts for one show only, so the next caption has no portrait unless it names one.
  // The voice stays in its slot, as HideLipSink needs it to find the video.
  if (ci) ci->bbt_character.clear();

  eng::Obj r = root();
  if (lipsync) {
    // A speaking caption can be clicked away from its first frame.
    Report(id);
    // No end handler here, since the show has already been reported above.
    r.animate(eng::ch::kAlpha, {{0, 0, {0}}, {SHOW_TIME, 0, {1}}});
    return;
  }
  std::string self = core();
  r.animate(eng::ch::kAlpha, {{0, 0, {0}}, {SHOW_TIME, 0, {1}}}, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
}

void IntBlackBarTextImpl::HideAnim(const std::string& id) {
  CommonImpl* ci = CommonImpl::Get();
  // A voiced remark that waits for this hide keeps its voice; any other
  // waiting text, or none, drops it.
  bool waiting_voice = ci && !ci->bbt_voice.empty() && ci->bbt_voice != taken_voice_ &&
                       eng::CallIf(core(), "PendingText").str() == ci->bbt_voice_text;
  if (!waiting_voice) HideLipSink();
  eng::Obj r = root();
  double a = r.alpha();
  std::string self = core();
  // The time shrinks with the alpha to keep the fading speed even: a caption caught at 0.5 takes
  // 0.15 seconds instead of 0.3.
  r.animate(eng::ch::kAlpha, {{0, 0, {a}}, {a * HIDE_TIME, 0, {0}}}, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
}

void IntBlackBarTextImpl::HideLipSink(const std::string& given) {
  CommonImpl* ci = CommonImpl::Get();
  if (!ci || ci->bbt_voice.empty()) return;
  if (ci->bbt_voice != taken_voice_) {
    // The remark never showed: its video never played and nothing of the
    // scene was swapped out, so there is nothing to end or give back.
    ci->bbt_voice.clear();
    ci->bbt_voice_vid_changer.clear();
    ci->bbt_voice_text.clear();
    return;
  }
  const bool closing = !given.empty();
  const std::string place = closing ? given : ShownPlace();
  eng::Obj video(place.empty() ? std::string() : LipSyncVideo(place, ci->bbt_voice));
  if (!place.empty() && video.exists()) {
    video.video_pause();
    const std::string name = video.name();
    // Keeps the name and looks the video up again, as it may be gone by the time the fade or timer
    // ends.
    auto remove = [name] {
      eng::Obj v(name);
      if (!v.exists()) return;
      v.detach();
      v.video_stop();
    };
    // In a closing place the removal hangs on a timer of the same length, so it does not depend on
    // the fade reaching its end.
    if (closing) {
      FadeTo(video, 0, HIDE_TIME);
      Later(HIDE_TIME, remove);
    } else {
      FadeTo(video, 0, HIDE_TIME, remove);
    }
    if (!ci->bbt_voice_vid_changer.empty()) {
      eng::Obj changer(ci->bbt_voice_vid_changer);
      if (changer.exists()) {
        FadeTo(changer, 1, HIDE_TIME);
        if (closing) {
          const std::string cname = changer.name();
          // Sets the full alpha outright, in case the fade in the closing place was cut short.
          Later(HIDE_TIME, [cname] {
            if (eng::Exists(cname)) eng::O(cname).alpha(1);
          });
        }
        // Called as the object starts to fade back, not once it is fully visible, and while the
        // voice fields are still filled.
        eng::Value end = ci->bbt_voice_func_end;
        if (end.is_fn()) end();
      }
      ci->bbt_voice_vid_changer.clear();
    }
  }
  // With the slot empty, a second call returns at the top and does not end the same voice twice.
  ci->bbt_voice.clear();
  ci->bbt_voice_text.clear();
  taken_voice_.clear();
  SoundVoice(0);
}

}  // namespace game
