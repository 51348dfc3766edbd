/*
 * Runs two menu screens. In the sequel preview one screenshot at a time can be zoomed: ScreenDown
 * zooms it in or out, and ArrowDown swaps it for its neighbour. Both refuse to start while
 * slide_animation_ is 1, and the callback of the last animation they wait for sets it back to 0.
 * The zoomed object's name and its resting slot are kept between calls so that it can be put back.
 * The other screen links three buttons to web pages and one to the menu.
 */
#include "game/levels/menu/rm_sequel.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/port.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
constexpr const char* kBlack = "spr_sequel_screen_black";
constexpr const char* kControls = "obj_sequel_btn_screen_hub";
constexpr const char* kCircles = "spr_sequel_circles";
constexpr const char* kCircle = "spr_sequel_circle";
constexpr double kCenterX = 512, kCenterY = 384;
// Scale of a screenshot at rest; a zoomed one has scale 1, which is how ScreenDown tells the two
// apart.
constexpr double kSmall = 0.3;

std::string Shot(int n) { return "spr_sequel_screen_" + std::to_string(n); }

// Does nothing unless both the screen and the rooms' hub exist.
void AttachToRooms(const std::string& root) {
  if (eng::Exists(root) && eng::Exists("room_hub")) eng::O(root).attach(eng::O("room_hub"));
}

void Tap(double t) {
  if (Port* p = Port::Get()) p->TapDown(t);
}

void ToMenu() {
  if (Common* c = Common::Get()) c->GotoRoom("rm_menu");
}
}  // namespace

RmSequel::RmSequel() : eng::Module("rm_sequel") {
  Def("Init", this, &RmSequel::Init);
  Def("Open", [](const eng::Args&) -> eng::Value { return {}; });
  Def("PreClose", [](const eng::Args&) -> eng::Value { return {}; });
  Def("ScreenDown", [this](const eng::Args& a) -> eng::Value { return ScreenDown(eng::Arg(a, 0)), eng::Value(); });
  Def("ArrowDown", [this](const eng::Args& a) -> eng::Value { return ArrowDown(eng::Arg(a, 0)), eng::Value(); });
  Def("BackDown", this, &RmSequel::BackDown);
  Def("SequelDown", this, &RmSequel::SequelDown);
  Def("SequelFeedbackDown", this, &RmSequel::SequelFeedbackDown);
  SetCurrent(0);
}

// The current screenshot lives on the touch-device hub, where the table was.
void RmSequel::SetCurrent(int n) {
  screen_curr_ = n;
  ld().port.sequel({eng::Json{{"screen_curr", n}}});
}

void RmSequel::Init() {
  AttachToRooms("rm_sequel");
  eng::O("txt_sequel_text").text(eng::Str("str_sequel_text_1") + eng::Str("window_title_ce") + "?");
  eng::O("txt_sequel_sneakpeak").alpha(0);
  // Sends the present number to the hub again without changing it.
  SetCurrent(screen_curr_);
}

void RmSequel::ScreenDown(const eng::Value& v) {
  if (slide_animation_ == 1) return;
  // With no argument the current screenshot is meant. Before one has been picked that is 0, which
  // the range check below turns away.
  const int n = v.is_nil() ? screen_curr_ : v.integer(0);
  if (n < 1 || n > 3) {
    eng::Log("rm_sequel: no screenshot " + v.debug());
    return;
  }
  ButtonClickSound();
  Tap(0.7);
  // A screenshot at full scale is the zoomed one, so a second press on it sends it back.
  if (eng::O(Shot(n)).scale_x() == 1)
    ZoomOut(n);
  else
    ZoomIn(n);
  // Locks out further presses; the end of the circles' fade in ZoomIn or ZoomOut unlocks after 0.3
  // seconds.
  slide_animation_ = 1;
}

void RmSequel::ZoomOut(int n) {
  eng::Obj black(kBlack), controls(kControls), shot(Shot(n)), circles(kCircles);
  black.input(false);
  black.animate("alpha", {{0, 0, {0.6}}, {0.2, 0, {0}}});
  controls.visible(false).active(false).input(false);
  // The slot saved by ZoomIn or ArrowDown, read before it is cleared at the end of this method.
  const Slot home = screen_start_pos_;
  shot.animate("pos", {{0, 0, {kCenterX, kCenterY}}, {0.3, 3, {home.x, home.y}}});
  shot.animate("z", {{0, 0, {kZoomZ}}, {0.1, 0, {home.z}}});
  shot.animate("angle", {{0, 0, {0}}, {0.3, 3, {home.angle}}});
  shot.animate("scale", {{0, 0, {1, 1}}, {0.3, 3, {kSmall, kSmall}}});
  circles.animate("alpha", {{0, 0, {1}}, {0.3, 0, {0}}}, [this] { slide_animation_ = 0; });
  screen_start_pos_ = {0, 0, 0, 0};
  // An empty name means nothing is zoomed, and ArrowDown then ignores its button.
  screen_.clear();
}

void RmSequel::ZoomIn(int n) {
  eng::Obj black(kBlack), controls(kControls), shot(Shot(n)), circles(kCircles);
  SetCurrent(n);
  // Must be read before the animations below move the screenshot, as this is where ZoomOut will
  // return it.
  screen_start_pos_ = {shot.x(), shot.y(), shot.z(), shot.angle()};
  black.input(true);
  black.animate("alpha", {{0, 0, {0}}, {0.2, 0, {0.6}}});
  controls.visible(true).active(true).input(true);
  controls.animate("alpha", {{0, 0, {0}}, {0.1, 0, {0}}, {0.4, 0, {1}}});
  shot.animate("pos", {{0, 0, {shot.x(), shot.y()}}, {0.3, 3, {kCenterX, kCenterY}}});
  // Raised to kZoomZ within the first 0.1 seconds, well before the move to the centre ends.
  shot.animate("z", {{0, 0, {shot.z()}}, {0.1, 0, {kZoomZ}}});
  shot.animate("angle", {{0, 0, {shot.angle()}}, {0.3, 3, {0}}});
  shot.animate("scale", {{0, 0, {kSmall, kSmall}}, {0.3, 3, {1, 1}}});
  circles.animate("alpha", {{0, 0, {0}}, {0.3, 0, {1}}}, [this] { slide_animation_ = 0; });
  // Puts the marker on the dot of this screenshot: -48 for the first, 0 for the second, 47 for the
  // third.
  eng::O(kCircle).x(circle_arr_pos[static_cast<size_t>(n - 1)]);
  screen_ = Shot(n);
}

// Only a zoomed screenshot slides.
void RmSequel::ArrowDown(const eng::Value& v) {
  if (slide_animation_ == 1 || screen_.empty() || screen_curr_ < 1) return;
  // Any negative number means back; zero, a positive number or no number means forward.
  const int way = v.num(0) < 0 ? -1 : 1;
  ButtonClickSound();
  Tap(1.3);
  // The outgoing screenshot's slot and number are copied first, because the fields are soon
  // overwritten with those of the incoming one.
  const Slot old_home = screen_start_pos_;
  const int old = screen_curr_;
  eng::Obj out(screen_);
  // Forward slides it right to x 1612, back slides it left to x -588. Once there, the callback
  // drops it into its resting place. The name is captured by value, since screen_ already holds
  // the next screenshot by then.
  out.animate("pos", {{0, 0, {kCenterX, kCenterY}}, {1, 3, {kCenterX + 1100 * way, kCenterY}}},
              [name = out.name(), old_home] { eng::O(name).pos(old_home.x, old_home.y); });
  out.animate("z", {{0, 0, {kZoomZ}}, {0.8, 0, {kZoomZ}}, {0.9, 0, {old_home.z}}});
  out.animate("angle", {{0, 0, {0}}, {1, 3, {old_home.angle}}});
  out.animate("scale", {{0, 0, {1, 1}}, {1, 3, {kSmall, kSmall}}});

  // Wraps at both ends: from 3 forward gives 4 and so 1, from 1 back gives 0 and so 3.
  const int next = old + way > 3 ? 1 : old + way < 1 ? 3 : old + way;
  SetCurrent(next);
  screen_ = Shot(next);
  // The resting slot comes from the table, not from the object as in ZoomIn, so the table has to
  // match the layout of the screen.
  screen_start_pos_ = screen_arr_pos[static_cast<size_t>(next - 1)];

  eng::Obj circle(kCircle);
  const double from_x = circle_arr_pos[static_cast<size_t>(old - 1)];
  const double to_x = circle_arr_pos[static_cast<size_t>(next - 1)];
  // The position is held for 0.3 seconds while the marker fades out, and the callback then moves
  // it unseen to its new dot before it fades in again.
  circle.animate("pos_x", {{0, 0, {from_x}}, {0.3, 0, {from_x}}}, [to_x] { eng::O(kCircle).x(to_x); });
  circle.animate("alpha", {{0, 0, {1}}, {0.3, 3, {0}}, {1.0, 3, {1}}});
  // The controls fade out, stay hidden until 1 second and are back at 1.3, when the slide ends.
  eng::O(kControls).animate("alpha", {{0, 0, {1}}, {0.3, 0, {0}}, {1, 0, {0}}, {1.3, 0, {1}}});

  eng::Obj in(screen_);
  const Slot home = screen_start_pos_;
  // Set at once, so the incoming screenshot is on top from the start of its move.
  in.z(kZoomZ);
  in.animate("pos", {{0, 0, {home.x, home.y}}, {0.3, 3, {kCenterX, kCenterY}}});
  in.animate("angle", {{0, 0, {0}}, {1, 3, {home.angle}}});
  // This is the longest animation of the slide together with that of the controls, so the lock is
  // released here, after 1.3 seconds.
  in.animate("scale", {{0, 0, {0.4, 0.4}}, {1.3, 3, {1, 1}}}, [this] { slide_animation_ = 0; });
  slide_animation_ = 1;
}

void RmSequel::BackDown() {
  ButtonClickSound();
  ToMenu();
}

// The platform's service is asked for first, then the game returns to the menu without waiting for
// an answer.
void RmSequel::SequelDown() {
  ButtonClickSound();
  eng::E().platform().Service("rating_prompt");
  ToMenu();
}

void RmSequel::SequelFeedbackDown() {
  ButtonClickSound();
  eng::E().platform().Service("feedback");
  ToMenu();
}

// --- more games ------------------------------------------------------------------

const std::array<RmMoreGames::Link, 3>& RmMoreGames::Links() {
  // The order matters: the first row belongs to button 1, the last to button 3, as Init picks a
  // row by the button's number.
  static const std::array<Link, 3> kLinks = {{
      {"https://games.example.com/ember-crown/mac", "https://games.example.com/ember-crown/win"},
      {"https://games.example.com/tides-of-aldermere/mac", "https://games.example.com/tides-of-aldermere/win"},
      {"https://games.example.com/glass-orchard/mac", "https://games.example.com/glass-orchard/win"},
  }};
  return kLinks;
}

RmMoreGames::RmMoreGames() : eng::Module("rm_moregames") {
  Def("Init", this, &RmMoreGames::Init);
  Def("PreOpen", this, &RmMoreGames::PreOpen);
  Def("Open", [](const eng::Args&) -> eng::Value { return {}; });
}

// `b` is the end of the object names, a number or "main_menu"; the focus light and the text must
// both exist under it.
void RmMoreGames::Hover(const std::string& b, bool enter) {
  SetCursor(enter ? CURSOR_HAND : CURSOR_DEFAULT);
  ld().Anim.Light("spr_moregames_button_" + b + "_focus", enter);
  auto c = enter ? CommonImpl::ButtonTextColorEnter() : CommonImpl::ButtonTextColorLeave();
  eng::O("txt_moregames_button_" + b).color(c[0], c[1], c[2]);
}

void RmMoreGames::Init() {
  AttachToRooms("rm_moregames");
  Json texts = Json::array();
  // Buttons count from 1 and rows from 0. The handlers outlive the loop, so they capture the link
  // and the name by value.
  for (int i = 1; i <= 3; ++i) {
    const std::string b = std::to_string(i);
    const Link link = Links()[static_cast<size_t>(i - 1)];
    eng::O("btn_moregames_button_" + b)
        .input(true)
        .on(eng::Ev::Down,
            [link] {
              // The platform is looked up at the press; any platform other than "mac" gets the win
              // link.
              const bool mac = eng::E().platform().facts.name == "mac";
              eng::E().platform().Service("browser", {{"url", mac ? link.mac_ce : link.win_ce}});
            })
        .on(eng::Ev::Enter, [b] { Hover(b, true); })
        .on(eng::Ev::Leave, [b] { Hover(b, false); });
    texts.push_back("txt_moregames_button_" + b);
  }
  eng::O("spr_moregames_button_main_menu")
      .input(true)
      .on(eng::Ev::Down, [] { ToMenu(); })
      .on(eng::Ev::Enter, [] { Hover("main_menu", true); })
      .on(eng::Ev::Leave, [] { Hover("main_menu", false); });
  texts.push_back("txt_moregames_button_main_menu");
  if (CommonImpl* impl = CommonImpl::Get()) {
    // The first element is passed on its own and the next three as the colour, so the array needs
    // at least four.
    auto outline = CommonImpl::ButtonTextOutlineColor();
    impl->SetButtonTextColor(texts, std::nullopt, outline[0], CommonImpl::Rgb{outline[1], outline[2], outline[3]});
  }
}

void RmMoreGames::PreOpen() {
  eng::O("spr_moregames_logo_ce").visible(true);
  eng::O("obj_moregames_collectors_edition").visible(true);
  SoundEnv(eng::Value("aud_squareext_env"));
  SoundTheme(eng::Value("aud_flashback_mus"));
}

}  // namespace game
