// What the random player and the sweeps hold the game to between frames: no
// failed handler in the trace, and never input that stays blocked while
// nothing pending could lift it.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/room/room.h"

namespace qvtest {

// The longest lock the game holds on its own clock is the maze's 2 s return;
// blocked input with nothing pending for longer can never come back.
inline constexpr double kLongestLock = 2.0;
inline constexpr double kFieldH = 768;

struct Target {
  std::string name;
  eng::Point2 at;
};

inline bool Responds(const eng::Object& o) {
  if (o.drag) return true;
  for (eng::Ev ev : {eng::Ev::Down, eng::Ev::Up, eng::Ev::DragStart})
    if (const eng::Handler& h = o.handlers[size_t(ev)]; h.fn || !h.call.empty()) return true;
  return false;
}

// What a press can reach: each object with a handler that the hit test
// finds at the middle of its input area, inside the field.
inline std::vector<Target> Reachable(eng::Engine& e, bool full_field_too) {
  const double w = e.display().app_w, x0 = (1024 - w) / 2;
  std::vector<Target> out;
  e.scene().ForEach([&](eng::Object& o) {
    if (!Responds(o) || !e.scene().TakesInput(o)) return;
    const eng::Rect r = e.scene().HitArea(o);
    if (r.w <= 0 || r.h <= 0) return;
    if (!full_field_too && r.w >= 1024 && r.h >= kFieldH) return;
    const eng::Point2 p = e.scene().LocalToWorld(o, {r.x + r.w / 2, r.y + r.h / 2});
    if (p.x < x0 || p.y < 0 || p.x >= x0 + w || p.y >= kFieldH) return;
    if (e.scene().HitTest(p) == &o) out.push_back({o.name, p});
  });
  return out;
}

inline bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }

inline std::string Where() {
  return game::Room::Get() ? game::Room::Get()->GetCurrent() : std::string("(no room)");
}

// Fed once a frame: a failed handler, or a blocked spell longer than the
// longest lock with nothing pending, is a fault.
class Watch {
 public:
  explicit Watch(eng::Engine& e) : e_(e) {}

  // A failed handler traced since the last look, or "".
  std::string ScriptError() {
    const auto& lines = e_.trace().lines();
    for (; seen_ < lines.size(); ++seen_)
      if (lines[seen_].rfind("script error: ", 0) == 0) return lines[seen_];
    return "";
  }

  // "" while sound, else what went wrong.
  std::string Check() {
    if (std::string why = ScriptError(); !why.empty()) return why;
    if (e_.Busy()) {
      stuck_ = 0;
      return "";
    }
    stuck_ += e_.step();
    if (stuck_ < kLongestLock) return "";
    if (!Locked() && !Reachable(e_, false).empty()) {
      stuck_ = 0;
      return "";
    }
    return Locked() ? "input stays locked and nothing moves" : "nothing the player can press and nothing moves";
  }

  // Where the game stands, for a report: the room, the pause, what the
  // middle of the field and the pointer can reach.
  std::string Describe() const {
    std::string out = "in " + Where() + " at " + std::to_string(e_.runtime().now()) + " s";
    const eng::Object* mid = e_.scene().HitTest({512, kFieldH / 2});
    if (e_.level_paused()) out += ", the level paused";
    out += "\n  the hit test at the middle finds " + (mid ? mid->name.str() : std::string("nothing")) + "; reachable:";
    for (const Target& t : Reachable(e_, true)) out += " " + t.name;
    return out;
  }

 private:
  eng::Engine& e_;
  size_t seen_ = 0;
  double stuck_ = 0;
};

}  // namespace qvtest
