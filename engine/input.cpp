/*
 * Turns injected mouse, key and text input into handler runs and messages. Press, Move and Release
 * act as a player's mouse and choose between the drag path and plain Down, MoveTo and Up; both
 * paths update the cursor and hover through MoveTo. The hovered, dragged and focused objects are
 * remembered by serial, not by pointer, and looked up again at each use, since a handler may
 * delete objects.
 */
#include "engine/input.h"

#include "engine/engine.h"

namespace eng {

void Input::Fire(Object& o, Ev ev) {
  const Handler& h = o.handlers[static_cast<size_t>(ev)];
  if (!h) return;
  Handler copy = h;  // the handler may replace itself or delete its object
  e_.Run(copy, std::string(EvName(ev)) + " on " + o.name);
}

void Input::MoveTo(Point2 p) {
  cursor_ = p;
  e_.runtime().CursorMoved(p);
  Object* hit = e_.scene().HitTest(p);
  // Serial 0 stands for no object.
  uint64_t serial = hit ? hit->serial : 0;
  if (serial == hover_) return;
  if (Object* old = e_.scene().BySerial(hover_)) {
    // Cleared before the handler runs, so that a cursor move made inside it does not send a second
    // leave.
    hover_ = 0;
    Fire(*old, Ev::Leave);
  }
  hover_ = serial;
  // Looked up again because the leave handler may have deleted the object.
  if (Object* now = e_.scene().BySerial(serial)) Fire(*now, Ev::Enter);
}

void Input::Leave() {
  if (Object* old = e_.scene().BySerial(hover_)) {
    hover_ = 0;
    Fire(*old, Ev::Leave);
  }
  hover_ = 0;
}

Object* Input::hovered() const { return e_.scene().BySerial(hover_); }

Object* Input::Down(Point2 p) {
  // A drag that outlived its release ends with this press, which reaches
  // no object, and neither does its release.
  if (Object* o = dragged(); o && !o->real_drag) {
    button_ = true;
    swallow_up_ = true;
    Drop(p);
    return nullptr;
  }
  button_ = true;
  MoveTo(p);
  // Tested after the move, whose enter and leave handlers may have changed what lies here.
  Object* hit = e_.scene().HitTest(p);
  if (!hit) return nullptr;
  // A press on anything else leaves the focus where it was.
  if (hit->kind == Kind::TextEntry) focus_ = hit->serial;
  // The handler may delete what it was fired on.
  const uint64_t serial = hit->serial;
  Fire(*hit, Ev::Down);
  return e_.scene().BySerial(serial);
}

Object* Input::Up(Point2 p) {
  button_ = false;
  MoveTo(p);
  if (swallow_up_) {
    swallow_up_ = false;
    return nullptr;
  }
  Object* hit = e_.scene().HitTest(p);
  if (!hit) return nullptr;
  const uint64_t serial = hit->serial;
  Fire(*hit, Ev::Up);
  return e_.scene().BySerial(serial);
}

Object* Input::Press(Point2 p) {
  Object* hit = e_.scene().HitTest(p);
  if (!hit || !hit->drag || dragged()) return Down(p);
  // Brings the cursor to the point first, as the grab offset is measured from it.
  MoveTo(p);
  const uint64_t serial = hit->serial;
  if (Object* o = e_.scene().BySerial(serial)) {
    // Set before the drag starts, so that held_drag() is already true in the drag-start handler.
    button_ = true;
    DragStart(*o);
  }
  return e_.scene().BySerial(serial);
}

bool Input::DragStart(Object& o) {
  if (!o.drag) {
    e_.trace().Write("drag refused: " + o.name + " is not draggable");
    return false;
  }
  GameDrag(o);
  return true;
}

void Input::GameDrag(Object& o) {
  Point2 w = e_.scene().WorldPos(o);
  // An object at (100, 80) grabbed at (110, 85) gives (-10, -5); dragging to (200, 100) then aims
  // it at (190, 95).
  grab_ = {w.x - cursor_.x, w.y - cursor_.y};
  taken_ = {o.x, o.y};
  drag_ = o.serial;
  Fire(o, Ev::DragStart);
}

Object* Input::dragged() const { return e_.scene().BySerial(drag_); }

void Input::DragMove(Point2 p) {
  MoveTo(p);
  // Looked up after the move, whose hover handlers may have ended the drag or deleted the object.
  Object* o = dragged();
  if (!o) return;
  Point2 target{p.x + grab_.x, p.y + grab_.y};
  // An object that follows the cursor, or that a flight or a follower
  // above it carries, is moved by that and keeps its place in it.
  if (!e_.runtime().Carried(*o)) {
    Point2 local = o->parent ? e_.scene().WorldToLocal(*o->parent, target) : target;
    o->x = local.x;
    o->y = local.y;
  }
  Fire(*o, Ev::DragMove);
}

void Input::Drop(Point2 p) {
  if (p.x != cursor_.x || p.y != cursor_.y) DragMove(p);
  Object* o = dragged();
  // Cleared before the handler runs, so that a drag started in it is not wiped out.
  drag_ = 0;
  if (o) Fire(*o, Ev::Drop);
}

void Input::Move(Point2 p) {
  if (dragged())
    DragMove(p);
  else
    MoveTo(p);
}

Object* Input::Release(Point2 p) {
  if (!dragged()) return Up(p);
  button_ = false;
  // Without `real_drag` the object stays taken after the button is up; the next Down drops it.
  if (!dragged()->real_drag) {
    if (p.x != cursor_.x || p.y != cursor_.y) DragMove(p);
    return nullptr;
  }
  Drop(p);
  return nullptr;
}

void Input::RefuseDrop() {
  Object* o = dragged();
  drag_ = 0;
  if (!o) return;
  // The place was kept in the object's own frame, so it goes back without conversion, and no drop
  // handler runs.
  o->x = taken_.x;
  o->y = taken_.y;
}

void Input::StopDrag() {
  Object* o = dragged();
  drag_ = 0;
  // Drops the object where it is, with no last move.
  if (o) Fire(*o, Ev::Drop);
}

void Input::Key(int code) {
  if (!e_.platform().facts.debug) {
    e_.trace().Write("key " + std::to_string(code) + " ignored: not a debug build");
    return;
  }
  e_.messages().Send(msg::kDebugKey, {{"key", code}});
}

void Input::ConsoleKey(int code) {
  if (!e_.platform().facts.debug) {
    e_.trace().Write("console key " + std::to_string(code) + " ignored: not a debug build");
    return;
  }
  e_.messages().Send(msg::kConsoleKey, {{"key", code}});
}

void Input::AltF1() {
  if (!e_.platform().facts.debug) {
    e_.trace().Write("Alt+F1 ignored: not a debug build");
    return;
  }
  e_.messages().Send(msg::kAltF1);
}

// Sent whether or not the build is a debug one, unlike the keys above.
void Input::Back() { e_.messages().Send(msg::kBackKey); }

void Input::SetFocus(Object* o) { focus_ = o ? o->serial : 0; }

Object* Input::focused() const { return e_.scene().BySerial(focus_); }

bool Input::Type(const std::string& text) {
  // Gives nothing when the focused field has been deleted, and the text is then dropped.
  Object* o = focused();
  if (!o || o->kind != Kind::TextEntry) {
    e_.trace().Write("typed text dropped: no text-entry field has the focus");
    return false;
  }
  o->text += text;
  // The size is measured from the text, so it must be renewed after each addition.
  Scene::MeasureText(*o, o->text);
  return true;
}

}  // namespace eng
