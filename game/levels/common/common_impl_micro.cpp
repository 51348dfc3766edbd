// Level-design touches: rate-limited click puffs, tagged deletes, the
// sparkle masks of hidden-object gates and the per-room picture variants.
#include <cmath>
#include <limits>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

// While a timer of this name exists, further clicks are refused, whatever their type or room.
constexpr const char* kMicroTimer = "tmr_common_impl_micro_click";
constexpr const char* kMicroRes = "assets/levels/common/fx/fx_micro_click_";
constexpr double kMicroDelay = 0.2;
constexpr double kMicroLife = 2;
constexpr int kMicroZ = 39;
constexpr int kMicroSerialMax = 1000;
constexpr const char* kMaskTemplate = "spr_common_ghomask";
// Side of the mask picture before scaling; sizes are divided by it to get a scale.
constexpr double kMaskSide = 64;
constexpr double kMaskShare = 0.8;
constexpr double kMaskTop = 100;  // the gate's top band that the sparkle leaves out

struct MicroType {
  const char* type;
  double life;
  const char* sound;
};
constexpr MicroType kMicroTypes[] = {
    {"dust_small_wall", 2, "reserved/aud_xx_stones"},
    {"click_fx", kMicroLife, "aud_xx_dust"},
};

// An unknown type is no error: MicroClick still shows its effect, with the default life and
// without a sound.
const MicroType* TypeOf(const std::string& type) {
  for (const auto& t : kMicroTypes)
    if (type == t.type) return &t;
  return nullptr;
}

}  // namespace

// Shows a short particle effect at the cursor under two limits: a pause of delay between clicks,
// and at most max effects alive per place and type. By default the maximum is what fits into one
// life, 2 / 0.2 = 10.
void CommonImpl::MicroClick(const std::string& type, std::optional<double> z, std::optional<double> delay,
                            std::optional<int> max, std::optional<double> life) {
  const MicroType* known = TypeOf(type);
  const double d = delay.value_or(kMicroDelay);
  // A life given by the caller comes first, then that of the table, then the default.
  const double l = life ? *life : known ? known->life : kMicroLife;
  // A hair over the quotient, so that 0.3 / 0.1 counts 3 and not 2; no delay
  // leaves the live count unbounded.
  const double quotient = d > 0 ? std::floor(l / d + 1e-9) : std::numeric_limits<double>::infinity();
  constexpr int kNoBound = std::numeric_limits<int>::max();
  const int m = max ? *max : eng::ToInt(quotient, std::numeric_limits<int>::min(), kNoBound, kNoBound);
  Common* c = Common::Get();
  // An open zoom-in owns the effect, otherwise the room does; the counts are kept for each owner
  // and type apart.
  std::string owner = c ? c->GetCurrentSubRoom() : "";
  if (owner.empty() && c) owner = c->GetCurrentRoom();
  if (eng::Exists(kMicroTimer)) return;
  MicroCount& count = micro_counts_[{owner, type}];
  const std::string name = "fx_" + owner + "_micro_click_" + type + "_" + std::to_string(count.serial);
  // Both tests come before the pause timer is started, so a refused click does not lengthen the
  // pause.
  if (eng::Exists(name) || count.live >= m) return;
  StartTimer(kMicroTimer, d, {}, false);
  ++count.live;
  // Numbers run from 0 to 1000 and start over; a number whose effect still exists is caught by the
  // name test above.
  if (++count.serial > kMicroSerialMax) count.serial = 0;
  eng::Obj host(owner);
  const eng::Point2 at = eng::Cursor();
  eng::Obj fx = eng::Create(eng::Kind::Particles, name, host);
  // The cursor is taken relative to the host, since the effect is its child.
  fx.res(kMicroRes + type).pos(at.x - host.x(), at.y - host.y()).z(z.value_or(kMicroZ));
  fx.fx_start();
  const std::pair<std::string, std::string> key{owner, type};
  // The count is looked up again by key when the life ends, as the level object may be gone or
  // replaced by then. The test for more than 0 keeps a new level's count from going negative.
  StartTimer("", l, [name, key] {
    if (eng::Exists(name)) eng::O(name).del();
    if (CommonImpl* impl = CommonImpl::Get()) {
      auto it = impl->micro_counts_.find(key);
      if (it != impl->micro_counts_.end() && it->second.live > 0) --it->second.live;
    }
  }, false);
  // Fade -1: on top of the same sound still playing.
  if (known && known->sound) SoundSfx(known->sound, -1);
}

// Deletes an object but leaves an empty node with the same tag under the same parent, so the tag
// can still be found. The node is made first, because tag and parent are read from the object. An
// object without a tag is not deleted.
void CommonImpl::TagedObjDel(const std::string& obj) {
  eng::Obj o(obj);
  if (!o.exists() || o.tag().empty()) return;
  eng::Obj bare = eng::Create(eng::Kind::Node, "taged_" + obj, o.parent());
  bare.tag(o.tag());
  o.del();
}

// Gives the gate of each hidden-object scene a mask that confines its sparkle. The gate comes from
// the hint record of the scene's win event, "ho_attic" leading to "win_attic"; scenes without a
// record or a gate are passed over.
void CommonImpl::SetGHOMask() {
  if (!eng::Exists(kMaskTemplate)) {
    eng::Log("SetGHOMask: no template " + std::string(kMaskTemplate));
    return;
  }
  for (const std::string& scene : G().room_names) {
    if (!StartsWith(scene, "ho_")) continue;
    const HintRecord* rec = Hint("win_" + scene.substr(3));
    if (!rec) continue;
    const std::string& gate = rec->zz_gate;
    eng::Obj g(gate);
    if (gate.empty() || !g.exists()) continue;
    // The gate "gho_attic" gets the mask "spr_attic_ghomask".
    const std::string mask = "spr_" + (StartsWith(gate, "gho_") ? gate.substr(4) : gate) + "_ghomask";
    // Made once per level.
    if (eng::Exists(mask)) return;
    CopyObj(kMaskTemplate, mask, "spr", gate);
    eng::Obj m(mask);
    if (!m.exists()) continue;
    // Without a custom area the rectangle is centred on the gate's origin.
    eng::Rect r = g.rect_custom() ? g.rect() : eng::Rect{-g.w() / 2, -g.h() / 2, g.w(), g.h()};
    // The mask covers 0.8 of the area below the top band and sits in its middle. For a centred
    // gate of 200 by 300 both scales are 0.8 * 200 / 64 = 2.5, and the position is (0, 50).
    m.scale(kMaskShare * r.w / kMaskSide, kMaskShare * (r.h - kMaskTop) / kMaskSide)
        .pos(r.x + r.w / 2, r.y + (r.h + kMaskTop) / 2);
    g.fx_mask(mask);
  }
}

void CommonImpl::SetMinibackPostfixForRoom(const std::string& room, const std::string& postfix,
                                           const std::string& type) {
  // Filed in the save by type and then by room, the order in which the getter reads it; missing
  // levels are created here.
  EnsureObject(Save(), {"minibackpostfix", type})[room] = postfix;
}

std::string CommonImpl::GetMinibackPostfixForRoom(const std::string& room, const std::string& type) const {
  const Json* p = Find(Save(), {"minibackpostfix", type});
  // The postfix becomes part of a picture path: only a checked one leaves here.
  return SavedPostfix(Text(p, room));
}

void CommonImpl::DefineMicroOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // An argument that is not a number counts as not given, so MicroClick uses its own default.
  auto num = [](const Value& v) { return v.is_number() ? std::optional<double>(v.num()) : std::nullopt; };
  Def("MicroClick", [this, num](const Args& a) -> Value {
    // The maximum arrives as a double and is held to the int range before it is converted.
    auto max = num(Arg(a, 3));
    MicroClick(Arg(a, 0).str(), num(Arg(a, 1)), num(Arg(a, 2)),
               max ? std::optional<int>(eng::ToInt(eng::Clamp(*max, INT_MIN, INT_MAX, 0), INT_MIN, INT_MAX, 0))
                   : std::nullopt,
               num(Arg(a, 4)));
    return {};
  });
  Def("TagedObjDel", [this](const Args& a) -> Value {
    TagedObjDel(Arg(a, 0).str());
    return {};
  });
  Def("SetMinibackPostfixForRoom", [this](const Args& a) -> Value {
    SetMinibackPostfixForRoom(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).str());
    return {};
  });
  Def("GetMinibackPostfixForRoom",
      [this](const Args& a) -> Value { return GetMinibackPostfixForRoom(Arg(a, 0).str(), Arg(a, 1).str()); });
}

}  // namespace game
