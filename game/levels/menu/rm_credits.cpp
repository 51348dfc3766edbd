/*
 * Runs the credits as a chain of page animations, each of which calls Screen at its end to bring
 * on the next page. PreOpen hides everything and Open starts the chain; it ends either after the
 * last page or by the quit button, and both ways lead to Leave. The leaving_ flag is shared by all
 * of these and lets only one exit run. Where Leave goes depends on WonChapter: a finished chapter
 * switches from the menu level to the game, anything else goes back to a room. Opening the screen
 * also records the win.
 */
#include "game/levels/menu/rm_credits.h"

#include <algorithm>
#include <optional>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
constexpr const char* kRoot = "rm_credits";
constexpr const char* kPages = "obj_credits_screens";
constexpr const char* kQuit = "obj_credits_btn_quit";
constexpr const char* kQuitText = "txt_credits_btn_quit";
constexpr const char* kQuitGlow = "spr_credits_btn_quit_focus";
constexpr const char* kTitle1 = "txt_credits_title_1";
constexpr const char* kTitle2 = "txt_credits_title_2";

std::string Page(int n) { return "obj_credits_screen_" + std::to_string(n); }
std::string FirstText(int n) { return "txt_credits_" + std::to_string(n); }
std::string SecondText(int n) { return FirstText(n) + "_1"; }

// Runs from the start value at time 0 to the end value at `time`; `end`, if given, is called when
// the animation is over.
void Fade(const std::string& obj, double from, double to, double time, eng::Handler end = {}) {
  eng::O(obj).animate("alpha", {{0, 0, {from}}, {time, 0, {to}}}, std::move(end));
}

// An unset state counts as not being in the menu.
bool InMenu() { return cmn().is_inmenunow.value_or(false); }

// Every page's first or second text takes the font, size and colour that
// page 1's text has in the scene.
void LookLike(CommonImpl& impl, const std::string& model, int pages, std::string (*name)(int)) {
  Json list = Json::array();
  for (int n = 1; n <= pages; ++n) list.push_back(name(n));
  std::optional<double> size;
  std::optional<CommonImpl::Rgb> color;
  // Without the model object both looks stay empty and are passed on as not given.
  if (eng::Exists(model)) {
    eng::Obj m(model);
    size = m.font_size();
    auto c = m.color();
    color = CommonImpl::Rgb{c[0], c[1], c[2]};
  }
  impl.SetButtonTextColor(list, size, std::nullopt, color, "text");
}
}  // namespace

RmCredits::RmCredits() : eng::Module("rm_credits") {
  Def("Init", this, &RmCredits::Init);
  Def("PreOpen", this, &RmCredits::PreOpen);
  Def("Open", this, &RmCredits::Open);
  Def("PreClose", this, &RmCredits::PreClose);
  Def("Close", this, &RmCredits::Close);
  Def("SaveGameWinState", this, &RmCredits::SaveGameWinState);
  Def("Exit", this, &RmCredits::Exit);
  Def("QuitClk", this, &RmCredits::QuitClk);
  Def("ButtonMouseEnter", this, &RmCredits::ButtonMouseEnter);
  Def("ButtonMouseLeave", this, &RmCredits::ButtonMouseLeave);
}

// Counts line breaks in the page's second text and adds one, so two breaks make three lines and an
// empty text still counts as one. Screen turns the result into the page's showing time.
int RmCredits::LineCount(int page) {
  std::string text = eng::Str(eng::O(SecondText(page)).text());
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void RmCredits::Init() {
  screen_current_ = 0;
  // The pages are counted here but later found by number, so their names must run from 1 to this
  // count without a gap.
  screen_max_ = static_cast<int>(eng::O(kPages).children().size());
  SetCursor(CURSOR_DEFAULT);
  eng::O(kQuit)
      .on(eng::Ev::Down, "rm_credits.QuitClk()")
      .on(eng::Ev::Enter, "rm_credits.ButtonMouseEnter()")
      .on(eng::Ev::Leave, "rm_credits.ButtonMouseLeave()");
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) {
    eng::Log("rm_credits: no common_impl for the text looks");
    return;
  }
  auto outline = CommonImpl::ButtonTextOutlineColor();
  impl->SetButtonTextColor(Json::array({kQuitText}), std::nullopt, outline[0],
                           CommonImpl::Rgb{outline[1], outline[2], outline[3]});
  // The colour parts are fractions of 255: 162 becomes about 0.64 and 255 becomes 1.
  impl->SetButtonTextColor(Json::array({kTitle1, kTitle2}), std::nullopt, 2,
                           CommonImpl::Rgb{162 / 255.0, 206 / 255.0, 255 / 255.0}, "text");
  LookLike(*impl, FirstText(1), screen_max_, FirstText);
  LookLike(*impl, SecondText(1), screen_max_, SecondText);
  eng::O(SecondText(23)).font_size(22);
}

void RmCredits::PreOpen() {
  leaving_ = false;
  SoundEnv("aud_credits_env");
  // The closing fade of an earlier run leaves the root at alpha 0, which would hide the whole
  // screen at the next showing.
  eng::O(kRoot).alpha(1);
  intf().InterfaceSetInput({false});
  intf().InterfaceSetVisible({false, false});
  eng::O("spr_credits_colectorsedition").visible(true).alpha(1);
  // The quit button takes no input until the animation started in Open has brought it up.
  eng::O(kQuit).alpha(0).input(false);
  for (int n = 1; n <= screen_max_; ++n) eng::O(Page(n)).alpha(0);
  eng::O(kTitle1).alpha(0);
  eng::O(kTitle2).alpha(0);
  SoundTheme("aud_maintheme_mus", true);
}

void RmCredits::Open() {
  current_room_.clear();
  if (Common* c = Common::Get()) current_room_ = c->GetCurrentRoom();
  // A quit in the fade before the screen opened (the back key) is under way:
  // no page run, and the quit button keeps the animation that leads out.
  if (!leaving_) {
    screen_current_ = 0;
    Screen();
    eng::Obj quit(kQuit);
    // Held hidden for two seconds, then faded in during the third. Input is switched on only in
    // the end handler, so the button cannot be clicked while it is still appearing.
    quit.animate("alpha", {{0, 0, {0}}, {2, 0, {0}}, {3, 0, {1}}}, [] { eng::O(kQuit).alpha(1).input(true); });
  }
  ld().StopAllMus();
  // Done at opening and not at leaving, so the win is kept even if the pages are cut short.
  SaveGameWinState();
}

// Each call moves one page on. State 0 means that nothing has been shown yet and leads to page 1,
// which has no earlier page to fade out and its own shortest time.
void RmCredits::Screen() {
  eng::O(kRoot).input(true);
  if (screen_current_ == 0) {
    screen_current_ = 1;
    if (screen_max_ < 1) {
      eng::Log("rm_credits: no pages");
      leaving_ = true;
      Leave();
      return;
    }
    Fade(kTitle1, 0, 1, 1);
    double t = std::max(LineCount(1) * kLineTime, kFirstPageFloor);
    // The last two keys have the same value: they hold the page until t, and only then does the
    // end handler call Screen again. A longer text therefore delays the next page.
    eng::O(Page(1)).animate("alpha", {{0, 0, {0}}, {1, 0, {1}}, {1.5, 0, {1}}, {t, 0, {1}}}, [this] { Screen(); });
    return;
  }
  // The old page fades out over the first second while the next one is held at 0 until then, so
  // the two never overlap.
  Fade(Page(screen_current_), 1, 0, 1);
  ++screen_current_;
  if (screen_current_ > screen_max_) {
    // The closing fade leads out: a quit meanwhile must not leave again.
    leaving_ = true;
    Fade(kRoot, 1, 0, 2, [this] { Leave(); });
    return;
  }
  double t = std::max(LineCount(screen_current_) * kLineTime, kPageFloor);
  eng::O(Page(screen_current_))
      .animate("alpha", {{0, 0, {0}}, {1, 0, {0}}, {1.5, 0, {1}}, {t, 0, {1}}}, [this] { Screen(); });
  // The first title gives way to the second on this page, and the second goes on the last page. If
  // both were the same page, the first branch would win and the second title would go with the
  // root's fade.
  if (screen_current_ == kSecondTitlePage) {
    Fade(kTitle1, 1, 0, 0.5);
    Fade(kTitle2, 0, 1, 1);
  } else if (screen_current_ == screen_max_) {
    Fade(kTitle2, 1, 0, 0.5);
  }
}

void RmCredits::QuitClk() {
  if (leaving_) {
    eng::Log("rm_credits: already leaving");
    return;
  }
  leaving_ = true;
  eng::O(kRoot).input(false);
  // The end of this animation is what turns the page, so stopping it breaks the chain before the
  // way out begins.
  if (screen_current_ >= 1 && screen_current_ <= screen_max_) eng::O(Page(screen_current_)).stop_animation("alpha");
  // In the first second of a page the one before it may still be fading, so both are taken out,
  // each from its present alpha to avoid a jump. The range check drops page 0 and a number past
  // the last page.
  for (int n : {screen_current_ - 1, screen_current_})
    if (n >= 1 && n <= screen_max_) Fade(Page(n), eng::O(Page(n)).alpha(), 0, 0.5);
  // This takes the place of the button's fade-in from Open, and its end handler is what leaves the
  // screen, 0.8 seconds after the click.
  eng::O(kQuit).animate("alpha", {{0, 0, {1}}, {0.5, 0, {1}}, {0.8, 0, {0}}}, [this] { Leave(); });
  SoundSfx("aud_click_menu");
}

// Gives the progress type whose final event is done, or an empty string. In the menu it is always
// empty, so credits watched from there neither record a win nor switch the level. A type other
// than "std" and "ext" has no final event and counts as not won.
std::string RmCredits::WonChapter() {
  if (InMenu()) return "";
  std::string type = CurrentProgress();
  const char* final_event = type == "std" ? "clk_outro3" : type == "ext" ? "clk_outroext" : nullptr;
  if (!final_event) return "";
  // A missing record is simply not won: no error line for it.
  const Json* record = ProgressRecord(type, final_event);
  return record && Num(record, "done") == 1 ? type : "";
}

// A won chapter goes to the game level and returns early, since a room change must not follow the
// level switch. Otherwise the room noted in Open is entered, or "rm_menu" if none was noted.
void RmCredits::Leave() {
  bool won = !WonChapter().empty();
  if (won) Skip();
  ld().StopAllMus();
  if (won) return;
  if (Common* c = Common::Get()) c->GotoRoom(current_room_.empty() ? "rm_menu" : current_room_);
}

void RmCredits::Skip() {
  // The hand cursor may still be set from hovering the quit button.
  SetCursor(CURSOR_DEFAULT);
  if (Common* c = Common::Get()) c->LevelSwitch("menu", eng::Value("game"));
}

// Does nothing unless a chapter is won. Repeating it is harmless, as it sets the same two values
// again before saving.
void RmCredits::SaveGameWinState() {
  std::string type = WonChapter();
  if (type.empty()) return;
  Json& common = CommonRecord(type);
  common["gamewin"] = true;
  common["gamestart"] = false;
  eng::E().profiles().Save();
  eng::E().SaveSettings();
}

void RmCredits::ButtonMouseEnter() {
  SoundSfx("aud_guidance");
  SetCursor(CURSOR_HAND);
  ld().Anim.Light(kQuitGlow, true);
  eng::O(kQuitText).color(1, 1, 1);
}

void RmCredits::ButtonMouseLeave() {
  SetCursor(CURSOR_DEFAULT);
  ld().Anim.Light(kQuitGlow, false);
  auto c = CommonImpl::ButtonTextColorLeave();
  eng::O(kQuitText).color(c[0], c[1], c[2]);
}

void RmCredits::PreClose() { SoundTheme(0); }

// Gives back the interface input and visibility that PreOpen took away. The page animations are
// stopped as well, because one left running would call Screen on a closed screen.
void RmCredits::Close() {
  intf().InterfaceSetInput({true});
  intf().InterfaceSetVisible({true, false});
  for (int n = 1; n <= screen_max_; ++n) {
    eng::Obj page(Page(n));
    page.stop_animation("alpha");
    page.alpha(0);
  }
}

}  // namespace game
