// Synthetic input: mouse, hover, drag and drop, keys, the back key and typed
// text. Each event is delivered at once, before the injecting call returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene.h"

namespace eng {

class Engine;

class Input {
 public:
  explicit Input(Engine& e) : e_(e) {}

  Point2 cursor() const { return cursor_; }
  // Moves the cursor; hover enter and leave follow the object under it.
  void MoveTo(Point2 p);
  // Mouse down and up at a point, through hit testing. Gives the object hit,
  // or nothing when there was none or its handler deleted it.
  Object* Down(Point2 p);
  Object* Up(Point2 p);
  // A press as a player's: on an object with the drag flag it takes the
  // object up (a held drag), elsewhere it is a mouse down.
  Object* Press(Point2 p);
  // Leave on the hovered object without moving the cursor onto another.
  void Leave();
  Object* hovered() const;

  // Drags an object whose drag flag is on. The object keeps its grab offset
  // to the cursor unless it follows the cursor by a flight.
  bool DragStart(Object& o);
  // A drag the game starts (from a mouse-down on another object, say): no
  // drag flag is needed; otherwise as above.
  void GameDrag(Object& o);
  void DragMove(Point2 p);
  // Drops at a point: the dragged object's drop handler runs. A drop away
  // from the cursor moves there first; one at the cursor moves nothing.
  void Drop(Point2 p);
  // Ends a drag like a release, so that the drop handler runs.
  void StopDrag();
  Object* dragged() const;
  // Whether the drag on is a held one (the button still down since the
  // press), as opposed to one that follows the cursor with the button up.
  bool held_drag() const { return drag_ && button_; }
  // Ends a drag without a drop: the object goes back to where it was taken.
  void RefuseDrop();

  // The mouse as a player holds it: a move is a drag move while a drag is
  // on, else a cursor move; the release is the drop while a drag is on, else
  // a mouse up (which gives the object hit).
  void Move(Point2 p);
  Object* Release(Point2 p);

  // The engine's key message; only builds with the debug switch deliver it.
  void Key(int code);
  // The console's key message (Windows key codes, Insert as 0) and the
  // Alt+F1 message; only builds with the debug switch deliver them.
  void ConsoleKey(int code);
  void AltF1();
  // The phone back key.
  void Back();
  // Text typed into the focused text-entry field.
  bool Type(const std::string& text);
  void SetFocus(Object* o);
  Object* focused() const;

  // Replaceable entries of the start-drag and refuse-drop operations the
  // game calls (a debug tool swaps them while it plays); empty: the engine's.
  std::function<bool(const std::string& name)> start_drag_entry;
  std::function<void()> refuse_drop_entry;

  // Runs one handler of an object, as the engine would for that event.
  void Fire(Object& o, Ev ev);

 private:
  Engine& e_;
  Point2 cursor_;
  uint64_t hover_ = 0;
  uint64_t drag_ = 0;
  Point2 grab_;
  Point2 taken_;  // the dragged object's place (own frame) when taken
  bool button_ = false;
  // The release of the press that dropped a drag that is not held.
  bool swallow_up_ = false;
  uint64_t focus_ = 0;
};

}  // namespace eng
