// Gates, the place shortcuts that scene data may bind, and the room-name
// popups. Where a gate leads is read from its name alone.
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/replay.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

// The fields stay empty for a name that is no gate, and an empty kind matches none of the branches
// that lead somewhere.
struct GateTarget {
  std::string kind;    // "zz", "rm", "mg", "ho", or anything else
  std::string last;    // the gate's last name word
  std::string target;  // kind + "_" + last
};

// "grm_hall_attic" gives kind "rm", last word "attic" and target "rm_attic". The words between,
// such as the place the gate stands in, play no part.
GateTarget ReadGate(const std::string& gate) {
  std::vector<std::string> words = CommonImpl::StringDivide(gate);
  GateTarget g;
  if (words.empty() || !StartsWith(words.front(), "g")) return g;
  g.kind = words.front().substr(1);
  g.last = words.back();
  g.target = g.kind + "_" + g.last;
  return g;
}

bool InReplay() { return Text(&Save(), "currentprogress") == "scr"; }

eng::Json Point(std::optional<eng::Point2> start) {
  // Without a given point the zoom-in starts from the cursor.
  eng::Point2 p = start ? *start : eng::Cursor();
  return eng::Json::array({p.x, p.y});
}

void Glow(const std::string& gate, bool on) {
  eng::Obj glow(gate + "_focus");
  if (!glow.exists()) return;
  double a = glow.alpha();
  // Going on, the time is the root of the missing alpha over 3: a third from 0, about 0.17 from
  // 0.75. Going off, it equals the alpha, so 1 from full. The max keeps pow from a negative base,
  // which would give NaN.
  double t = on ? std::pow(std::max(0.0, 1 - a), 0.5) / 3 : std::max(0.0, a);
  glow.animate(eng::ch::kAlpha, {{0, 0, {a}}, {t, 2, {on ? 1.0 : 0.0}}});
}

void DeleteHintFx() { eng::CallIf("common_impl", "DeleteHintFx"); }

}  // namespace

bool CommonImpl::PlaceExists(const std::string& place, const std::string& context, const std::string& via) {
  // Zoom-ins need their table and their scene object; other places their module.
  bool ok = eng::Mod(place) != nullptr && (!StartsWith(place, "zz_") || eng::Exists(place));
  // The failure is reported with the gate or name that led to it; the callers then just stay where
  // they are.
  if (!ok)
    eng::E().ScriptError({{"context", "common_impl." + context}, {"handler", via}, {"error", "no place " + place}});
  return ok;
}

void CommonImpl::Gate_MDown(const std::string& gate, std::optional<eng::Point2> start) {
  if (InReplay()) {
    // During a replay with a room to go to, a click ends the replay instead of using the gate.
    // Without such a room the gate works as usual.
    const Json* scene = Find(Save(), {"MOD_MASTERSCR_GOTO_ROOM"});
    if (scene && scene->is_string() && !scene->get<std::string>().empty()) {
      EndReplay();
      return;
    }
  }
  // Every gate of the casket's place leads out of it.
  if (Room::Get() && Room::Get()->GetCurrent() == "mg_casket" && eng::Mod("int_cube") && eng::Exists("int_cube")) {
    eng::Call("int_cube", "GoOut");
    return;
  }
  GateTarget g = ReadGate(gate);
  // Zoom-ins open over the room and get a start point, the other places replace the room and need
  // none. An unknown kind does nothing.
  if (g.kind == "zz") {
    if (PlaceExists(g.target, "Gate_MDown", gate)) cmn().GotoSubRoom(g.target, eng::Value(Point(start)));
  } else if (g.kind == "rm" || g.kind == "mg" || g.kind == "ho") {
    if (PlaceExists(g.target, "Gate_MDown", gate)) cmn().GotoRoom(g.target);
  }
}

// A cursor given by the caller wins over the one chosen by kind. The name popup is for "rm" gates
// only, and is left out during a replay.
void CommonImpl::Gate_MEnter(const std::string& gate, std::optional<int> cursor) {
  GateTarget g = ReadGate(gate);
  int c = CURSOR_DEFAULT;
  if (cursor)
    c = *cursor;
  else if (g.kind == "zz" || g.kind == "mg" || g.kind == "ho")
    c = CURSOR_LOUPE;
  else if (g.kind == "rm")
    c = CURSOR_UP;
  if (g.kind == "rm" && !InReplay()) PopupShow(g.last);
  Glow(gate, true);
  ShCur(c);
}

void CommonImpl::Gate_MLeave(const std::string& gate, std::optional<int> cursor) {
  // Hidden whatever the gate's kind, so leaving need not know whether entering showed a popup.
  PopupHide();
  ShCur(cursor.value_or(CURSOR_DEFAULT));
  Glow(gate, false);
}

// Takes the bare name, so "hall" leads to "rm_hall". The hint effect is removed before the place
// is checked and is gone even if the move fails.
void CommonImpl::GotoRm(const std::string& name) {
  DeleteHintFx();
  if (PlaceExists("rm_" + name, "GotoRm", name))
    if (Common* c = Common::Get()) c->GotoRoom("rm_" + name);
}

void CommonImpl::GotoHo(const std::string& name) {
  DeleteHintFx();
  if (PlaceExists("ho_" + name, "GotoHo", name))
    if (Common* c = Common::Get()) c->GotoRoom("ho_" + name);
}

void CommonImpl::GotoMg(const std::string& name) {
  DeleteHintFx();
  if (PlaceExists("mg_" + name, "GotoMg", name))
    if (Common* c = Common::Get()) c->GotoRoom("mg_" + name);
}

void CommonImpl::GotoZz(const std::string& name, std::optional<eng::Point2> start) {
  DeleteHintFx();
  // The hint on the subroom button is an object of its own and is removed separately.
  if (eng::Exists("obj_hint_obj_int_frame_subroom_button")) eng::O("obj_hint_obj_int_frame_subroom_button").del();
  if (PlaceExists("zz_" + name, "GotoZz", name))
    if (Common* c = Common::Get()) c->GotoSubRoom("zz_" + name, eng::Value(Point(start)));
}

// Unlike Gate_MEnter this reads nothing from a gate's name: the cursor and popup come from the
// arguments, and an empty popup shows none.
void CommonImpl::GateMouseEnter(std::optional<int> cursor, const std::string& popup) {
  SetCursor(cursor.value_or(CURSOR_DEFAULT));
  if (!popup.empty()) PopupShow(popup);
}

void CommonImpl::GateMouseLeave() {
  SetCursor(CURSOR_DEFAULT);
  PopupHide();
}

// "attic" asks the interface for "pop_attic".
void CommonImpl::PopupShow(const std::string& name) { eng::CallIf("interface", "PopupShow", {"pop_" + name}); }

void CommonImpl::PopupHide() { eng::CallIf("interface", "PopupHide"); }

namespace {
std::optional<eng::Point2> PointArg(const eng::Value& v) { return eng::PointOf(v); }

// A number counts as a choice even when it is 0; other values give nothing, which lets the handler
// pick its own cursor.
std::optional<int> CursorArg(const eng::Value& v) {
  if (v.is_number()) return v.integer();
  return std::nullopt;
}
}  // namespace

void CommonImpl::DefineGateOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Gate_MDown", [this](const Args& a) -> Value {
    Gate_MDown(Arg(a, 0).str(), PointArg(Arg(a, 1)));
    return {};
  });
  Def("Gate_MEnter", [this](const Args& a) -> Value {
    Gate_MEnter(Arg(a, 0).str(), CursorArg(Arg(a, 1)));
    return {};
  });
  Def("Gate_MLeave", [this](const Args& a) -> Value {
    Gate_MLeave(Arg(a, 0).str(), CursorArg(Arg(a, 1)));
    return {};
  });
  Def("GotoRm", this, &CommonImpl::GotoRm);
  Def("GotoHo", this, &CommonImpl::GotoHo);
  Def("GotoMg", this, &CommonImpl::GotoMg);
  // Bound by hand, as the start point has to be read from the second argument; a missing one falls
  // back to the cursor in Point.
  Def("GotoZz", [this](const Args& a) -> Value {
    GotoZz(Arg(a, 0).str(), PointArg(Arg(a, 1)));
    return {};
  });
  Def("GateMouseEnter", [this](const Args& a) -> Value {
    GateMouseEnter(CursorArg(Arg(a, 0)), Arg(a, 1).str());
    return {};
  });
  Def("GateMouseLeave", this, &CommonImpl::GateMouseLeave);
  Def("PopupShow", this, &CommonImpl::PopupShow);
  Def("PopupHide", this, &CommonImpl::PopupHide);
}

}  // namespace game
