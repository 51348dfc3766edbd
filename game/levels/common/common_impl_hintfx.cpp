// The hint pointer: six trails spiralling in onto a scene object with a ring
// when they arrive, or a glow on an inventory item in the opened bar; and
// the clean-up that keeps a pointer from outliving its place.
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/hint_pointer.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

constexpr const char* kHelper = "obj_helper_cursor_drag";
constexpr const char* kFrameButton = "obj_int_frame_subroom_button";
constexpr const char* kFrameLayer = "int_frame_subroom_impl";
constexpr const char* kComplexLayer = "int_complex_inv_impl";
constexpr const char* kTop = "int_top";
constexpr const char* kSoundTimer = "tmr_common_impl_hint_sound";
constexpr double kPi = 3.14159265358979323846;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    out += c;
  }
  return out + "'";
}

// The end actions that the engine runs as textual calls.
std::string EndCall(const char* op, const std::string& a, const std::string& b) {
  return std::string("common_impl.") + op + "(" + Quote(a) + ", " + Quote(b) + ")";
}

std::string Holder(const std::string& target) { return "obj_hint_" + target; }

void DeleteIfThere(const std::string& name) {
  if (eng::Exists(name)) eng::O(name).del();
}

std::string Shown() { return Room::Get() ? Room::Get()->GetCurrent() : ""; }

}  // namespace

bool IsInventoryTarget(const std::string& target) { return target == kHelper || StartsWith(target, "inv_"); }

std::vector<eng::Point2> HintPointer::GetCircleCoord(int count, double radius, double shift) {
  std::vector<eng::Point2> points;
  if (count <= 0) return points;
  for (int i = 1; i <= count; ++i) {
    double a = (360.0 / count) * (i + shift) * kPi / 180.0;
    points.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
  return points;
}

void HintPointer::Reset() {
  for_hint = ForHint();
  show_hint = eng::Json::object();
  sound_played_ = false;
}

bool HintPointer::HintShowAnim(const std::string& target, bool deploy) {
  const std::string shown = Shown();
  std::string layer = shown;
  std::string zz;  // the zoom-in the pointer lies in, ""  when none
  if (deploy) {
    layer = kComplexLayer;
  } else {
    const std::string open = Common::Get() ? Common::Get()->GetCurrentSubRoom() : "";
    if (eng::Exists(shown) && !eng::O(shown).input() && !open.empty() && eng::Exists(open) && eng::O(open).input()) {
      layer = kFrameLayer;
      zz = open;
    }
  }
  if (target.empty() || !eng::Exists(target)) return false;
  if (show_hint.contains(target)) return true;
  // The frame's close button is there only while a zoom-in is open.
  if (target == kFrameButton && !svc::OnScreen(target)) {
    eng::Log("hint pointer at " + target + ": the zoom-in frame is not shown");
    return false;
  }
  // A scene pointer lies on a layer that is drawn: without the frame's layer
  // the zoom-in itself serves; with none, nothing shows and nothing is spent.
  if (!IsInventoryTarget(target) && target != kFrameButton && !svc::OnScreen(layer)) {
    if (!zz.empty() && svc::OnScreen(zz)) {
      layer = zz;
    } else {
      eng::Log("hint pointer at " + target + ": its layer " + layer + " is not drawn");
      return false;
    }
  }

  if (!sound_played_) {
    sound_played_ = true;
    eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hint"});
    impl_.StartTimer(
        kSoundTimer, 0,
        [] {
          if (CommonImpl* impl = CommonImpl::Get()) impl->hint_pointer.sound_played_ = false;
        },
        false);
    // Without its timer the flag would silence every later pointer.
    if (!eng::Exists(kSoundTimer)) sound_played_ = false;
  }
  show_hint[target] = 1;
  if (IsInventoryTarget(target))
    CreateInvHintPartSys(target, layer);
  else
    CreateHintObj(target, layer);
  return true;
}

// A pointer that DeleteHintFx left to run out may still hold the names a new
// pointer at the same target needs: it goes first.
void HintPointer::RemoveStale(const std::string& target) {
  if (!eng::Exists(Holder(target))) return;
  DeleteIfThere(Holder(target));
  if (IsInventoryTarget(target)) DeleteIfThere("tmr_inv_" + target);
  if (for_hint.target == Holder(target)) for_hint.target.clear();
}

void HintPointer::CreateHintObj(const std::string& target, const std::string& layer_name) {
  if (Common* c = Common::Get()) c->LogTrace({"target_name = " + target + "   room = " + layer_name});
  eng::Obj t(target), layer(layer_name);
  eng::Point2 pos = eng::Exists(layer_name) ? t.pos_in(layer) : t.world();
  // A click zone on a frame of a sprite animation sits where its frame sits.
  if (StartsWith(target, "gfx_")) {
    eng::Obj frame = t.parent();
    if (frame.exists() && !frame.tag().empty()) {
      eng::Obj anim = frame.parent();
      if (anim.exists() && anim.get()->kind == eng::Kind::Anim) {
        eng::Point2 p = eng::Exists(layer_name) ? frame.pos_in(layer) : frame.world();
        pos = {p.x + t.x(), p.y + t.y()};
      }
    }
  }
  const std::vector<eng::Point2> from = GetCircleCoord(for_hint.partsys_count, for_hint.big_R, -1);
  const std::vector<eng::Point2> to = GetCircleCoord(for_hint.partsys_count, for_hint.small_R, 0);
  show_hint[layer_name] = target;

  RemoveStale(target);
  const std::string holder_name = Holder(target);
  eng::Obj holder = eng::Create(eng::Kind::Node, holder_name);
  if (!holder.exists()) return;
  holder.pos(pos.x, pos.y).z(1000).active(true).visible(true).input(false).alpha(0);
  for (int i = 1; i <= for_hint.partsys_count; ++i)
    CreateSinglePartySys(target, holder_name, i, from[static_cast<size_t>(i - 1)], to[static_cast<size_t>(i - 1)]);

  if (target == kFrameButton) {
    holder.pos(0, 0);
    holder.attach(t);
  } else if (layer.exists()) {
    holder.attach(layer);
  }
  const double lit = for_hint.time_fly + for_hint.time_circle * for_hint.circle_cnt;
  holder.animate(eng::ch::kAlpha, {{0, 0, {0}}, {for_hint.tme_show, 0, {1}}, {lit, 0, {1}}, {lit + for_hint.tme_hide, 0, {0}}},
                 EndCall("HintShowAnimEnd", target, layer_name));
  eng::Obj timer = eng::Create(eng::Kind::Timer, "tmr_" + target, holder);
  if (timer.exists()) timer.timer_start(for_hint.time_fly, EndCall("CreateCenterPartSys", target, holder_name));
  holder.animate(eng::ch::kAngle, {{0, 0, {0}}, {for_hint.time_fly, 0, {-6.28 * for_hint.circle_cnt}}});
}

void HintPointer::CreateSinglePartySys(const std::string& target, const std::string& holder, int i, eng::Point2 from,
                                       eng::Point2 to) {
  const std::string name = "pfx_hint_" + target + "_" + std::to_string(i);
  if (eng::Exists(name)) DeleteHintFx();
  // DeleteHintFx may have taken the holder with it.
  if (!eng::Exists(holder)) return;
  eng::Obj trail = eng::Create(eng::Kind::Particles, name);
  if (!trail.exists()) return;
  trail.res(for_hint.res).pos(from.x, from.y).alpha(1);
  trail.fx_start();
  for_hint.target = holder;
  trail.attach(eng::O(holder));
  const double linger = for_hint.time_circle * for_hint.circle_cnt;
  trail.animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {for_hint.time_fly, 2, {to.x, to.y}}}, [name, linger] {
    eng::Obj t(name);
    if (!t.exists()) return;
    t.fx_stop();
    // The particles still flying fade on their own before the trail goes.
    t.animate(eng::ch::kAlpha, {{0, 0, {1}}, {linger, 0, {1}}}, [name] { DeleteIfThere(name); });
  });
}

void HintPointer::CreateCenterPartSys(const std::string& target, const std::string& holder) {
  const std::string name = "pfx_hint_" + target + "_center";
  if (eng::Exists(name)) DeleteHintFx();
  if (!eng::Exists(holder)) return;
  eng::Obj ring = eng::Create(eng::Kind::Particles, name, eng::O(holder));
  if (!ring.exists()) return;
  ring.res(for_hint.res_center).pos(0, 0).scale(1.6);
  ring.fx_start();
}

void HintPointer::CreateInvHintPartSys(const std::string& target, const std::string& layer) {
  eng::CallIf("interface", "InventoryOpen");
  if (eng::Exists("pfx_hint_" + target)) DeleteHintFx();
  RemoveStale(target);
  const std::string holder_name = Holder(target);
  for_hint.target = holder_name;
  eng::CallIf("interface", "InventoryShowObject", {target});
  if (!eng::Exists(target)) return;
  eng::Obj holder = eng::Create(eng::Kind::Node, holder_name, eng::O(target));
  if (!holder.exists()) return;
  holder.pos(0, 0).z(1000).input(false);
  eng::Obj glow = eng::Create(eng::Kind::Particles, "pfx_hint_" + target, holder);
  if (glow.exists()) {
    glow.res(for_hint.res_inv).pos(0, 0).scale(1.6);
    glow.fx_start();
  }
  holder.animate(eng::ch::kAlpha, {{0, 0, {1}}, {2.5, 0, {1}}, {2.8, 0, {0}}});
  // Without the top overlay the timer lives under the holder and goes with it.
  eng::Obj timer = eng::Create(eng::Kind::Timer, "tmr_inv_" + target, eng::Exists(kTop) ? eng::O(kTop) : holder);
  if (!timer.exists()) return;
  timer.timer_start(2.8, [target, layer] {
    eng::Call("common_impl", "HintHideInventoryEnd", {target});
    eng::Call("common_impl", "HintShowAnimEnd", {target, layer});
  });
}

void HintPointer::HintShowAnimEnd(const std::string& target, const std::string& layer) {
  DeleteIfThere(Holder(target));
  show_hint.erase(target);
  show_hint.erase(layer);
}

void HintPointer::HintHideInventoryEnd(const std::string& target) { DeleteIfThere("tmr_inv_" + target); }

void HintPointer::DeleteHintFx() {
  if (!for_hint.target.empty()) {
    const std::string holder = for_hint.target;
    const std::string target = StartsWith(holder, "obj_hint_") ? holder.substr(9) : holder;
    DeleteIfThere(holder);
    show_hint.erase(target);
    // The glow's timer lives apart, under the top overlay.
    DeleteIfThere(IsInventoryTarget(target) ? "tmr_inv_" + target : "tmr_" + target);
  }
  show_hint = eng::Json::object();
  for_hint.target.clear();
}

void HintPointer::DeleteZzHintFx(const std::string& zz) {
  if (!eng::Exists(zz)) return;
  for (const eng::Obj& child : eng::O(zz).children())
    if (StartsWith(child.name(), "obj_hint_")) child.del();
}

void CommonImpl::DefineHintFxOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("HintShowAnm",
      [this](const Args& a) -> Value { return hint_pointer.HintShowAnim(Arg(a, 0).str(), Arg(a, 1).truthy()); });
  Def("DeleteHintFx", [this](const Args&) -> Value { return hint_pointer.DeleteHintFx(), Value(); });
  Def("DeleteZzHintFx",
      [this](const Args& a) -> Value { return hint_pointer.DeleteZzHintFx(Arg(a, 0).str()), Value(); });
  Def("CreateCenterPartSys", [this](const Args& a) -> Value {
    hint_pointer.CreateCenterPartSys(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("HintShowAnimEnd", [this](const Args& a) -> Value {
    hint_pointer.HintShowAnimEnd(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("HintHideInventoryEnd",
      [this](const Args& a) -> Value { return hint_pointer.HintHideInventoryEnd(Arg(a, 0).str()), Value(); });
  // No arguments: the table; a key: its entry; a key and a value: sets it
  // (nil or false clears it), as the jump dialog does with `dialog`.
  Def("show_hint", [this](const Args& a) -> Value {
    eng::Json& t = hint_pointer.show_hint;
    if (a.empty()) return t;
    const std::string key = Arg(a, 0).str();
    if (a.size() == 1) return t.contains(key) ? Value(t[key]) : Value();
    if (Arg(a, 1).is_nil() || (Arg(a, 1).is_bool() && !Arg(a, 1).truthy()))
      t.erase(key);
    else
      t[key] = Arg(a, 1).json();
    return {};
  });
}

}  // namespace game
