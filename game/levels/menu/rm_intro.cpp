/*
 * Runs the intro as a chain of steps in which each one starts the next from an animation, video or
 * timer end. Init prepares the first card; Open shows it, on devices only once the game can start
 * and consent is given. Each card then fades in, holds, fades out and makes way for the next, and
 * after the last one the video plays and a timer leads to rm_menu. counter_ holds the card's
 * number, while activation_due_ and video_running_ let a step that can be triggered twice run
 * once.
 */
#include "game/levels/menu/rm_intro.h"

#include <sstream>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"

namespace game {

namespace {
constexpr const char* kCard = "obj_intro_logo";
constexpr const char* kBack = "spr_intro_logo_back";
constexpr const char* kLogo = "spr_intro_logo";
constexpr const char* kMusic = "obj_intro_logo_music";
constexpr const char* kPollTimer = "tmr_intro_gamecanstart";
constexpr const char* kEndTimer = "tmr_intro_videoend";
constexpr const char* kPictures = "assets/levels/menu/rm_intro/";

bool OnIos() { return eng::E().platform().facts.name == "ios"; }
bool OnAndroid() { return eng::E().platform().facts.name == "android"; }

void Fade(const char* obj, double from, double to, eng::Handler end) {
  eng::O(obj).animate("alpha", {{0, 0, {from}}, {RmIntro::kFade, 0, {to}}}, std::move(end));
}
}  // namespace

RmIntro::RmIntro() : eng::Module("rm_intro") {
  Def("Init", this, &RmIntro::Init);
  Def("Open", this, &RmIntro::Open);
  Def("Close", this, &RmIntro::Close);
  Def("gdprShow", this, &RmIntro::gdprShow);
  Def("gdprAcceptNextStep", this, &RmIntro::gdprAcceptNextStep);
  Def("UpdateLogoToNextRes", this, &RmIntro::UpdateLogoToNextRes);
  Def("IntroLogoHide", this, &RmIntro::IntroLogoHide);
  Def("IntroVideoEnd", this, &RmIntro::IntroVideoEnd);
}

void RmIntro::Init() {
  eng::Obj ce = eng::Exists("empty_obj") ? eng::O("empty_obj") : eng::Create(eng::Kind::Sprite, "empty_obj");
  ce.res(std::string(kPictures) + "ce");
  ce.attach(eng::InterfaceRoot());
  ce.y(-50);

  const eng::PlatformFacts& facts = eng::E().platform().facts;
  // The field is centred on x 0, so 1140 units run from -570 to 570 and 1024 from -512 to 512.
  width_ = OnIos() && facts.device_model == "iPhone X" ? 1140 : 1024;
  eng::O(kCard).rect(-width_ / 2, -384, width_, 768);

  const eng::Display& d = eng::E().display();
  if (OnIos()) {
    w_ = d.app_w;
    h_ = d.app_h;
  } else {
    w_ = d.screen_w;
    h_ = d.screen_h;
  }
  if (OnAndroid()) eng::E().display().performance = 1;

  ld().room.Define({name()});
  // The card counts from 1: the call below raises the counter and dresses the first card before
  // the level reports itself loaded.
  counter_ = 0;
  UpdateLogoToNextRes();
  eng::Send(eng::msg::kLevelLoaded);
  // Created under the room only if it does not exist yet, so a repeated Init keeps the one timer.
  if (!eng::Exists(kPollTimer) && eng::Exists(name())) eng::Create(eng::Kind::Timer, kPollTimer, eng::O(name()));
}

void RmIntro::Open() {
  if (InDevices()) {
    if (eng::E().platform().facts.can_start)
      ConsentStep();
    else
      eng::O(kPollTimer).timer_start(kPoll, [this] { IsGameCanStartTimer(); });
    Analytics(2);
    return;
  }
  IntroLogoShow();
}

// Starts the timer again after each miss, so it keeps polling until the game can start and then
// moves on to consent.
void RmIntro::IsGameCanStartTimer() {
  if (eng::E().platform().facts.can_start)
    ConsentStep();
  else
    eng::O(kPollTimer).timer_start(kPoll, [this] { IsGameCanStartTimer(); });
}

// Only the value "1" counts as consent. Anything else opens the dialog, and the cards then wait
// for gdprAcceptNextStep.
void RmIntro::ConsentStep() {
  if (eng::E().platform().facts.consent == "1")
    IntroLogoShow();
  else
    gdprShow();
}

// Whatever the intro still had running stays behind: a later entry starts
// afresh, and nothing leads to the main menu meanwhile.
void RmIntro::Close() {
  for (const char* obj : {kCard, kMusic}) eng::O(obj).stop_animation("alpha");
  eng::O(kPollTimer).timer_stop();
  // With both flags down, a fade or video end that still arrives is ignored.
  activation_due_ = false;
  video_running_ = false;
  counter_ = 0;
  UpdateLogoToNextRes();
}

void RmIntro::gdprShow() {
  eng::O("spr_dialog_gdpr_back").y(50).alpha(1);
  const eng::Json at = eng::Json::array({512, 334});
  // The position is captured by value, because the handler can run after this function has
  // returned.
  eng::Value open([at] { ld().dialog.HandlerOpen({"gdpr", "", at}); });
  intf().WindowShow(
              {"assets/levels/common/mod_common_impl", "common_impl", "wnd_dialog_gdpr", open, at, at});
}

void RmIntro::gdprAcceptNextStep() {
  if (OnAndroid()) intf().pause.Hide();
  IntroLogoShow();
}

// Moves to the next card and leaves it invisible with input off. Past the last card it only logs
// and changes nothing.
void RmIntro::UpdateLogoToNextRes() {
  if (counter_ >= kCards) {
    eng::Log("rm_intro: no card after card " + std::to_string(counter_));
    return;
  }
  ++counter_;
  const Card& card = CurrentCard();
  eng::O(kBack).res(std::string(kPictures) + "back_" + card.name).scale(width_ / card.back.first, 768 / card.back.second);
  eng::Obj logo(kLogo);
  logo.res(std::string(kPictures) + "logo_" + card.name);
  // The longer side counts as width, so a 1080 by 1920 display is treated as 1920 by 1080. The
  // swap stays in the members for later cards.
  if (h_ > w_) std::swap(w_, h_);
  // The field is stretched over the display: sY / sX keeps the logo's shape.
  double sx = w_ / width_, sy = h_ / 768;
  // On a 1920 by 1080 display with a 1024 field, sx is 1.875 and sy about 1.41, which gives 0.75.
  // The "music" card is left at 1.
  double scale_x = std::string(card.name) == "music" ? 1 : sy / sx;
  std::ostringstream line;
  line << "rm_intro: w " << w_ << " h " << h_ << " sX " << sx << " sY " << sy << " scale " << scale_x;
  eng::Log(line.str());
  logo.scale(scale_x, logo.scale_y());
  eng::O(kCard).alpha(0).active(true).input(false).on(eng::Ev::Down, "rm_intro.IntroLogoHide()");
}

void RmIntro::IntroLogoShow() {
  // Has to be set before the fades start, since IntroLogoActivate does nothing without it.
  activation_due_ = true;
  auto activate = [this] { IntroLogoActivate(); };
  if (counter_ < kCards) {
    Fade(kCard, 0, 1, activate);
    return;
  }
  // The last card also fades in the music object, attached to the card here and detached again in
  // IntroVideoPlay.
  eng::O(kMusic).attach(eng::O(kCard));
  Fade(kMusic, 0, 0.5, activate);
  Fade(kCard, 0.75, 1, activate);
}

// Card 3's two fades end on one frame: the card activates once.
void RmIntro::IntroLogoActivate() {
  if (!activation_due_) return;
  activation_due_ = false;
  if (counter_ == kCards) {
    SoundSfx("reserved/aud_play_with_sound");
    eng::Obj anim("anm_intro_music_anm");
    anim.play(anim.seq());
    eng::O(kMusic).alpha(1);
  }
  eng::Obj card(kCard);
  // Presses count only from here on, so a card cannot be skipped while it fades in.
  card.input(true);
  card.stop_animation("alpha");
  // The fade from 1 to 1 is just a wait of kHold; its end hides the card if no press did so
  // earlier.
  card.animate("alpha", {{0, 0, {1}}, {kHold, 0, {1}}}, [this] { IntroLogoHide(); });
}

void RmIntro::IntroLogoHide() {
  if (counter_ == kCards) eng::O(kMusic).alpha(0);
  eng::Obj card(kCard);
  // Input goes off first, so a second press during the fade-out cannot start another one.
  card.input(false);
  card.stop_animation("alpha");
  Fade(kCard, 1, 0, [this] {
    if (counter_ == kCards) {
      IntroVideoPlay();
      return;
    }
    UpdateLogoToNextRes();
    IntroLogoShow();
  });
}

void RmIntro::IntroVideoPlay() {
  eng::O(kMusic).detach();
  // Set before the video starts, so that whichever comes first, skip or end, passes the check in
  // IntroVideoEnd.
  video_running_ = true;
  eng::Value skip([this] { IntroVideoEnd("skip"); });
  intf().DialogVideoShow({"obj_intro_video", 1, skip});
  eng::O("vid_intro_video").video_play([this] { IntroVideoEnd(""); });
  SoundVid("reserved/aud_preintro");
  SoundVoice("aud_preintro_voc");
  eng::O("spr_intro_logo_ce").alpha(1);
  ld().StartTimer(kLogoBigDelay, [] { ld().AnimPlay("anm_intro_logo", "anim_logo_big"); });
}

// A skipped video may still report its end: the end step runs once per start.
void RmIntro::IntroVideoEnd(const std::string& mark) {
  if (!video_running_) return;
  video_running_ = false;
  intf().DialogVideoHide();
  eng::Obj timer(kEndTimer);
  if (eng::Exists("cmn_timers")) timer.attach(eng::O("cmn_timers"));
  SoundSfx(0);
  // Devices report whether the video was skipped: "yes" for the skip mark, "no" when it ran to its
  // end.
  if (InDevices()) Analytics(3, mark == "skip" ? "yes" : "no");
  timer.timer_start(kMenuDelay, [] {
    if (Common* c = Common::Get()) c->GotoRoom("rm_menu");
  });
  if (InDevices()) eng::Send(eng::msg::kLoadingScreen, {{"visible", true}});
}

}  // namespace game
