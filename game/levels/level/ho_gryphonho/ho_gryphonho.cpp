/*
 * Runs a search scene where a click on a find passes through a chain: Mdown checks it, Step fades
 * its parts, and Counted records it and reports the task. One shared lock is handed along the
 * whole chain and released after the report. Finds behind a branch first need Clear, which plays
 * the branch animation and passes the step to StepDone, with Look as the resulting picture. The
 * saved state holds the found keys and a count: the count decides when the closing animation
 * plays, and the keys keep found parts hidden on a restore.
 */
#include "game/levels/level/ho_gryphonho/ho_gryphonho.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

constexpr const char* kRoot = "ho_gryphonho";
constexpr const char* kIiiStat = "anm_gryphonho_anim_gryphon_iii_stat";
constexpr const char* kBeak = "spr_gryphonho_ggg_mouth";
constexpr int kAll = 12;

// A branch click zone, its animation and the task it frees.
struct Branch {
  // Also the name of the sequence that Clear plays on the branch animation.
  const char* op;
  const char* key;
  const char* side;  // "l", "r", "iii"
};
const Branch kBranches[] = {{"l_branch", "lll", "l"}, {"r_branch", "jjj", "r"}, {"iii_branch", "iii", "iii"}};

std::string Zone(const Branch& b) { return std::string("obj_gryphonho_anim_gryphon_") + b.side + "_branch"; }
std::string Anim(const Branch& b) { return std::string("anm_gryphonho_anim_gryphon_") + b.side + "_branch"; }

// Null for a find without a branch. RestoreSteps uses the result unchecked, which holds as long as
// its three keys are all in kBranches.
const Branch* BranchOf(const std::string& key) {
  for (const Branch& b : kBranches)
    if (key == b.key) return &b;
  return nullptr;
}

void Look(const Branch& b) {
  const std::string find = std::string("spr_gryphonho_") + b.key;
  if (eng::Exists(find)) eng::O(find).input(true);
  if (std::string(b.key) == "iii" && eng::Exists(kIiiStat)) eng::O(kIiiStat).input(true);
  const std::string anim = Anim(b);
  // Keeps the sequence the animation already has and changes only the frame.
  if (eng::Exists(anim)) eng::O(anim).set_frame(eng::O(anim).seq(), 999);
  // With its zone gone a branch can't be cleared again, as Clear returns at once when the zone is
  // missing.
  if (eng::Exists(Zone(b))) eng::O(Zone(b)).del();
}

// The scene's own sparkle: brighter, and in the scene above the object.
void Sparkle(const std::string& obj) {
  if (!eng::Exists(obj) || !eng::Exists(kRoot)) return;
  // Named after the object, so a repeated sparkle replaces the earlier effect instead of adding a
  // second one.
  const std::string fx = "fx_item_name_collectblick_" + obj;
  if (eng::Exists(fx)) eng::O(fx).del();
  eng::Point2 at = eng::O(obj).pos_in(eng::O(kRoot));
  eng::Create(eng::Kind::Particles, fx, eng::O(kRoot))
      .res("assets/interface/resources/effects_ho_fly2")
      .pos(at.x, at.y)
      .z(eng::O(obj).z() + 31)
      .blend(2)
      .active(true)
      .visible(true)
      .input(false);
  eng::O(fx).fx_start();
  // The old timer has to go with the old effect. If an object sparkled at 0 and again at 3, the
  // first timer would otherwise delete the new effect at 5, after only 2.
  const std::string timer = "tmr_item_name_collectblick_" + obj;
  if (eng::Exists(timer)) eng::O(timer).del();
  ld().StartTimer(timer, 5, [fx] {
    if (eng::Exists(fx)) eng::O(fx).del();
  });
}

// Full until 0.3 and gone at 0.55, just before the 0.6 timer in Step moves on to Counted.
const eng::KeyList kFade = {{0, 0, {1}}, {0.3, 0, {1}}, {0.55, 0, {0}}};

class Gryphon : public ho::Frame {
 public:
  Gryphon() : ho::Frame(*ho::SceneRow("gryphonho")) {
    Def("event_mdown", [this](const Args& a) -> Value {
      std::vector<std::string> objs;
      // Entries that aren't strings are skipped, and an argument that is no array leaves the list
      // empty.
      const Json list = eng::Arg(a, 1).json();
      if (list.is_array())
        for (const Json& o : list)
          if (o.is_string()) objs.push_back(o.get<std::string>());
      Mdown(eng::Arg(a, 0).str(), objs, eng::Arg(a, 2).truthy());
      return {};
    });
    for (const Branch& b : kBranches) Def(b.op, [this, &b](const Args&) -> Value { return Clear(b), Value(); });
  }

 protected:
  std::vector<StepLook> StepLooks() override {
    std::vector<StepLook> out;
    for (const Branch& b : kBranches) out.push_back({std::string("gryphonho_unmark_") + b.key, [&b] { Look(b); }});
    return out;
  }

  void RestoreSteps() override {
    for (const char* key : {"lll", "iii", "jjj"})
      if (cmn().IsUnmarkedTask({"gryphonho", key}).truthy()) Look(*BranchOf(key));
  }

  Json BeginState() override { return {{"objs", Json::object()}, {"count", 0}}; }
  bool StateOk(const Json& s) override {
    const Json* objs = FindObject(&s, {"objs"});
    if (!ho::FieldIn(s, "count", 0, kAll) || !objs) return false;
    for (const auto& item : objs->items())
      if (!item.value().is_boolean() || std::find(row().keys.begin(), row().keys.end(), item.key()) == row().keys.end())
        return false;
    return true;
  }

  ho::Steps Hint(const std::string& key) override {
    if (const Branch* b = BranchOf(key)) return {{Obj(key)}, {Zone(*b)}};
    return ho::Frame::Hint(key);
  }

  // Found keys stay out of the way, off the field.
  void RestoreLook() override {
    for (const std::string& key : FoundKeys()) {
      for (const std::string& o : {Obj(key + "_sh"), Obj(key + "_tr"), Obj(key)})
        if (eng::Exists(o)) eng::O(o).enable(false).alpha(0).x(6666);
      if (key == "iii") DeleteIf(kIiiStat);
    }
  }

 private:
  std::vector<std::string> FoundKeys() {
    std::vector<std::string> out;
    const Json* objs = FindObject(State(), {"objs"});
    if (objs)
      for (const auto& item : objs->items())
        if (Boolean(item.value()).value_or(false)) out.push_back(item.key());
    return out;
  }

  void Mdown(const std::string& key, const std::vector<std::string>& objs, bool single) {
    const std::vector<std::string> keys = row().keys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      eng::Log("ho_gryphonho: no task " + key);
      return;
    }
    // A part the data left out of the list may still take a click.
    const std::vector<std::string> done = FoundKeys();
    if (Found(key) || std::find(done.begin(), done.end(), key) != done.end()) return;
    SharedLock lock = TakeShared();
    // No object has been touched up to here, so a click that gets no fresh lock changes nothing in
    // the scene.
    if (!lock->fresh()) return;
    if (eng::Exists(Obj(key + "_sh"))) eng::O(Obj(key + "_sh")).active(false).visible(false);
    auto step = [this, key, objs, single, lock] { Step(key, objs, single, lock); };
    // For ggg the beak fades in first and Step plays the hide sound afterwards; the other finds
    // have the sound here and go on at once.
    if (key == "ggg" && eng::Exists(kBeak)) {
      eng::O(kBeak).animate("alpha", {{0, 0, {0}}, {0.3, 0, {1}}}, step);
    } else {
      kit::Sfx("reserved/aud_hide");
      step();
    }
  }

  void Step(const std::string& key, const std::vector<std::string>& objs, bool single, SharedLock lock) {
    if (key == "ggg") {
      kit::Sfx("reserved/aud_hide");
      kit::Sfx("aud_clk_beak");
      if (eng::Exists(kBeak)) eng::O(kBeak).animate("alpha", {{0, 0, {1}}, {0.2, 0, {1}}, {0.4, 0, {0}}});
    }
    for (int i = 1; i <= 3; ++i) Sparkle("obj_gryphonho_" + key + "_dop_" + std::to_string(i));
    for (const std::string& o : objs) {
      // These two stay out of the common fade: the block after the loop fades kIiiStat and, when
      // that ends, disables the find and deletes the still picture.
      if (key == "iii" && (o == Obj("iii") || o == kIiiStat)) continue;
      if (!eng::Exists(o)) continue;
      if (single)
        ld().FxBlickAnmObj(o, false);
      else
        Sparkle(o);
      eng::O(o).animate("alpha", kFade, [o] {
        if (eng::Exists(o)) eng::O(o).enable(false);
      });
    }
    if (key == "iii" && eng::Exists(kIiiStat))
      eng::O(kIiiStat).animate("alpha", kFade, [this] {
        if (eng::Exists(Obj("iii"))) eng::O(Obj("iii")).enable(false);
        DeleteIf(kIiiStat);
      });
    const std::string tr = Obj(key + "_tr");
    // A _tr part named in the list fades with the rest; one left out of it is hidden at once.
    if (std::find(objs.begin(), objs.end(), tr) == objs.end() && eng::Exists(tr))
      eng::O(tr).active(false).visible(false);
    ld().StartTimer(0.6, [this, key, lock] { Counted(key, lock); });
  }

  void Counted(const std::string& key, SharedLock lock) {
    int count = 0;
    if (Json* s = State()) {
      // A state of the wrong shape is repaired before it is written to. With no state at all the
      // count stays 0 and the find is still reported.
      if (!s->is_object()) *s = BeginState();
      Json& objs = (*s)["objs"];
      if (!objs.is_object()) objs = Json::object();
      objs[key] = true;
      count = int(Num(s, "count", 0)) + 1;
      (*s)["count"] = count;
    }
    auto report = [this, key, lock] {
      if (eng::Exists(Obj(key))) eng::O(Obj(key)).z(1);
      ReportTask(Obj(key), key);
      lock->Release();
    };
    // With 11 counted before, this find makes 12 and its report waits for the animation to end.
    // The state already holds the find by then.
    if (count == kAll) {
      kit::Sfx("aud_shake_hippogriff");
      ld().AnimPlay("anm_gryphonho_anim_gryphon_static", "clean", report);
    } else {
      report();
    }
  }

  void Clear(const Branch& b) {
    if (!eng::Exists(Zone(b))) return;
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    kit::Sfx("aud_clk_twigs");
    const std::string key = b.key;
    ld().AnimPlay(Anim(b), b.op, [this, key, lock] { StepDone(key, 1, "gryphonho_unmark_" + key, lock); });
  }
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoGryphonho() { return std::make_unique<Gryphon>(); }

}  // namespace game
