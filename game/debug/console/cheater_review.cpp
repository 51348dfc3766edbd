// Review marks over a frozen level, the frame-rate readout.
#include <cmath>
#include <cstdio>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "engine/scene.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/shared/common/cursors.h"

namespace game {

using namespace cheat;

namespace {
constexpr const char* kField = "obj_cheater_review_field";
constexpr const char* kCaption = "txt_cheater_review_field";
constexpr double kNoteBeside = 186;  // 150 to the band's end plus 36
constexpr double kBandHalf = 9;

std::string N(const char* base, int n) { return std::string(base) + std::to_string(n); }

// The repeating timers find the cheater through this instead of holding a pointer, so a tick after
// the module has gone gets null and does nothing.
Cheater* Self() { return dynamic_cast<Cheater*>(eng::Mod("cheater")); }
}  // namespace

void Cheater::InitReviewMode() {
  reviewmode_enabled_ = false;
  review_mark_count_ = 0;
  review_text_editing_ = false;
  review_mark_dragged_.reset();
}

// The first call freezes the level and lays the marking field over it. The second finishes an open
// note and asks for a screenshot; the field stays up until the saved message arrives, so that the
// marks are in the picture.
void Cheater::ReviewMode() {
  if (!reviewmode_enabled_) {
    reviewmode_enabled_ = true;
    eng::LevelRoot().active(false);
    // The field hangs on the application root because the level root has just been made inactive.
    eng::Obj field = Copy("obj_cheater_default_review_field", kField, eng::Kind::Node, eng::O(eng::kAppRoot));
    field.visible(true).active(true).input(true);
    eng::Obj caption(kCaption);
    if (caption.exists()) {
      caption.attach(field);
      caption.animate("alpha", {{0, 3, {0.5}}, {1.5, 3, {1.0}}, {3.0, 3, {0.5}}}, {}, {.loop = true});
    }
    return;
  }
  if (review_text_editing_) ReviewTextEditingDone();
  // Subscribing comes before the request, so the answer cannot be missed. The id is kept, and
  // further calls before the answer arrives do not subscribe again.
  if (!release_subscription_)
    release_subscription_ = eng::Subscribe(eng::msg::kScreenshotSaved, [this](eng::Json&) { ReleaseReview(); }, this);
  eng::Send(eng::msg::kScreenshot);
}

// Places a mark at the cursor with a note beside it. The number n ties together the objects of one
// mark, which the other methods find by name. Only one note can be open, so a press during editing
// is ignored.
void Cheater::ReviewMark() {
  if (review_text_editing_) return;
  const int n = ++review_mark_count_;
  const eng::Point2 at = eng::Cursor();
  eng::Obj field(kField);
  eng::Obj mark = Copy("spr_cheater_default_review_field_mark", N("spr_cheater_review_field_mark_", n),
                       eng::Kind::Sprite, field);
  // The mark takes no input while its note is being typed. ReviewTextEditingDone enables input and
  // dragging, and only then do the handlers below come into play.
  mark.pos(at.x, at.y).visible(true).input(false);
  mark.on(eng::Ev::DragStart,
          [this, n] {
            SetCursorShape(CURSOR_NULL);
            review_mark_dragged_ = n;
          })
      .on(eng::Ev::DragMove,
          [this, n] {
            const eng::Point2 c = eng::Cursor();
            eng::O(N("spr_cheater_review_field_mark_", n)).pos(c.x, c.y);
            ReviewLinkUpdatePos(n);
          })
      .on(eng::Ev::Drop, [this] {
        SetCursorShape(CURSOR_DEFAULT);
        review_mark_dragged_.reset();
      });
  mark.animate("color", {{0, 3, {1, 0, 0}}, {0.3, 3, {1, 1, 1}}, {0.6, 3, {1, 0, 0}}}, {}, {.loop = true});
  // The note goes to the side with more room: a mark at x 700 puts it at 514, one at 300 puts it
  // at 486.
  const double x = at.x > 512 ? at.x - kNoteBeside : at.x + kNoteBeside;
  eng::Obj back = Copy("spr_cheater_default_review_field_back", N("spr_cheater_review_field_back_", n),
                       eng::Kind::Sprite, field);
  back.pos(x, at.y).visible(true).input(false);
  back.on(eng::Ev::DragStart, [] { SetCursorShape(CURSOR_NULL); })
      .on(eng::Ev::DragMove,
          [this, n] {
            const eng::Point2 c = eng::Cursor();
            eng::O(N("spr_cheater_review_field_back_", n)).pos(c.x, c.y);
            // The finished text is a separate object that exists only once editing is over, and it
            // has to be moved together with its background.
            if (eng::Exists(N("txt_cheater_review_field_text_", n)))
              eng::O(N("txt_cheater_review_field_text_", n)).pos(c.x, c.y);
            ReviewLinkUpdatePos(n);
          })
      .on(eng::Ev::Drop, [] { SetCursorShape(CURSOR_DEFAULT); });
  eng::Obj note = Copy("ted_cheater_default_review_field_text", N("ted_cheater_review_field_text_", n),
                       eng::Kind::TextEntry, field);
  note.pos(x, at.y).visible(true).input(true);
  Copy("grd_cheater_default_review_field_link", N("grd_cheater_review_field_link_", n), eng::Kind::Grid, field)
      .visible(true);
  // Must follow the creation of mark, background and link, since the update returns at once when
  // one of the three is missing.
  ReviewLinkUpdatePos(n);
  review_text_editing_ = true;
  eng::Obj timer = eng::Create(eng::Kind::Timer, N("tmr_cheater_review_field_text_", n), field);
  timer.timer_start(0.01, [] {
    if (Cheater* c = Self()) c->ReviewBackUpdate();
  });
  // The note takes what the tester types next.
  if (eng::Object* o = note.get()) eng::E().input().SetFocus(o);
}

// Stretches the background to the height of the growing note, where a height of 128 gives scale 2,
// then starts the timer again. The chain ends when the editing flag falls or the timer is deleted.
void Cheater::ReviewBackUpdate() {
  if (!review_text_editing_) return;
  // The latest number is the note being edited, as ReviewMark adds none while editing is on.
  const int n = review_mark_count_;
  eng::Obj back(N("spr_cheater_review_field_back_", n));
  eng::Obj note(N("ted_cheater_review_field_text_", n));
  if (back.exists() && note.exists()) back.scale(back.scale_x(), note.h() / 64);
  eng::Obj timer(N("tmr_cheater_review_field_text_", n));
  if (timer.exists())
    timer.timer_start(0.01, [] {
      if (Cheater* c = Self()) c->ReviewBackUpdate();
    });
}

void Cheater::ReviewTextEditingDone() {
  if (!review_text_editing_) return RunCommand();
  review_text_editing_ = false;
  const int n = review_mark_count_;
  if (eng::Exists(N("tmr_cheater_review_field_text_", n))) eng::O(N("tmr_cheater_review_field_text_", n)).del();
  eng::Obj note(N("ted_cheater_review_field_text_", n));
  // Text and position are read before the entry is deleted; the visible text that replaces it is
  // built from them.
  const std::string text = note.text();
  const double x = note.x(), y = note.y();
  eng::Obj mark(N("spr_cheater_review_field_mark_", n));
  eng::Obj back(N("spr_cheater_review_field_back_", n));
  // An empty note discards its mark, background and link as well. The counter is not lowered, so
  // the next mark gets a fresh number.
  if (text.empty()) {
    note.del();
    for (const std::string& o : {mark.name(), back.name(), N("grd_cheater_review_field_link_", n)})
      if (eng::Exists(o)) eng::O(o).del();
    return;
  }
  // The copy is made from the entry, so it must come before the deletion below.
  eng::Obj shown = Copy(note.name(), N("txt_cheater_review_field_text_", n), eng::Kind::Text, eng::O(kField));
  note.del();
  shown.literal(text).pos(x, y).input(false);
  auto c = mark.color();
  mark.animate("color", {{0, 3, {c[0], c[1], c[2]}}, {0.3, 3, {1, 0, 0}}});
  mark.input(true).drag(true);
  back.input(true).drag(true);
}

// Draws the link as a four-point band between the facing sides of mark and note. The direction
// from mark to note picks the sides, with limits near 45 and 135 degrees. For a mark at x 300 with
// scale 1 and a note at 486 on the same height, the ends move to 332 and 336.
void Cheater::ReviewLinkUpdatePos(int n) {
  eng::Obj mark(N("spr_cheater_review_field_mark_", n));
  eng::Obj back(N("spr_cheater_review_field_back_", n));
  eng::Obj link(N("grd_cheater_review_field_link_", n));
  if (!mark.exists() || !back.exists() || !link.exists()) return;
  eng::Point2 m{mark.x(), mark.y()}, b{back.x(), back.y()};
  const double a = std::atan2(b.y - m.y, b.x - m.x);
  if (a >= -0.785 && a < 0.785) {
    m.x += 32 * mark.scale_x();
    b.x -= 150;
  } else if (a >= -2.355 && a < -0.785) {
    m.y -= 32 * mark.scale_y();
    b.y += 32 * back.scale_y();
  } else if (a >= 0.785 && a < 2.355) {
    m.y += 32 * mark.scale_y();
    b.y -= 32 * back.scale_y();
  } else {
    m.x -= 32 * mark.scale_x();
    b.x += 150;
  }
  // The ends have moved, so the angle is measured again. Adding and taking away about a quarter
  // turn gives the two directions across the band.
  const double a2 = std::atan2(b.y - m.y, b.x - m.x);
  const double l = a2 - 1.57, r = a2 + 1.57;
  // Points 0 and 2 lie at the mark, 1 and 3 at the note; 0 and 1 share one long edge. With the
  // band level, the points stand 9 above and 9 below its axis.
  link.grid_point(0, m.x + kBandHalf * std::cos(l), m.y + kBandHalf * std::sin(l));
  link.grid_point(2, m.x + kBandHalf * std::cos(r), m.y + kBandHalf * std::sin(r));
  link.grid_point(1, b.x + kBandHalf * std::cos(l), b.y + kBandHalf * std::sin(l));
  link.grid_point(3, b.x + kBandHalf * std::cos(r), b.y + kBandHalf * std::sin(r));
}

void Cheater::ReviewMarkResize(double step) {
  // Works only during a drag, between DragStart and Drop. The link is not redrawn here but follows
  // at the next DragMove.
  if (!review_mark_dragged_) return;
  eng::Obj mark(N("spr_cheater_review_field_mark_", *review_mark_dragged_));
  if (mark.exists()) mark.scale(mark.scale_x() + step);
}

void Cheater::ReleaseReview() {
  if (release_subscription_) eng::Unsubscribe(release_subscription_);
  release_subscription_ = 0;
  reviewmode_enabled_ = false;
  if (eng::Exists(kCaption)) {
    // ReviewMode attached the caption to the field and started a looping animation. Both are
    // undone before the field is deleted, so that the caption is there for the next review.
    eng::O(kCaption).stop_animation("alpha");
    eng::O(kCaption).detach();
  }
  if (eng::Exists(kField)) eng::O(kField).del();
  eng::LevelRoot().active(true);
  review_text_editing_ = false;
}

void Cheater::ShowFPS(bool running) {
  const eng::Display& d = eng::E().display();
  char buf[96];
  std::snprintf(buf, sizeof buf, "fps: %.1f; draws: %d;", d.fps, d.draw_calls);
  if (eng::Exists("txt_cheater_current_fps")) eng::O("txt_cheater_current_fps").literal(buf);
  eng::Obj timer("tmr_cheater_fps");
  if (!timer.exists()) return;
  if (!running) return timer.timer_stop();
  timer.timer_start(0.2, [] {
    if (Cheater* c = Self()) c->ShowFPS(true);
  });
  // A readout refreshing for ever must not hold a settle back.
  timer.timer_background();
}

}  // namespace game
