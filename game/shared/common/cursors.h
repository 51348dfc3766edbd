// Cursor ids: numbers in the order the standard cursors are loaded at every
// level start; the platform numbers loaded cursors the same way.
#pragma once

namespace game {

enum CursorId {
  CURSOR_NULL = 0,
  CURSOR_DEFAULT,
  CURSOR_LOUPE,
  CURSOR_GET,
  CURSOR_HAND,
  CURSOR_USE,
  CURSOR_DOWN,
  CURSOR_UP,
  CURSOR_LEFT,
  CURSOR_RIGHT,
  CURSOR_LOCK,
  CURSOR_TALK,
  CURSOR_HELPER1,
  CURSOR_HELPER1_DRAG,
  CURSOR_HELPER1_HOWER,
};

// Sets the platform's cursor directly, without the mode policy.
void SetCursor(int id);

}  // namespace game
