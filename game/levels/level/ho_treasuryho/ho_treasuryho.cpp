/*
 * Takes each find from the click to its entry in the state. OnFind flies the item to its
 * silhouette, then Arrived dims that and Filled decides the rest: a plain find ends at once, a
 * group's last one slides the panel away first, and the very last also passes through Finale, Join
 * and Flash. All paths meet in ItemEnd, which reports the find, writes it down and releases the
 * lock handed along from OnFind. Until then the counters do not include the find in flight, so the
 * decisions on the way reckon with one more. RestoreLook and RestoreSteps rebuild the same looks
 * from the record.
 */
#include "game/levels/level/ho_treasuryho/ho_treasuryho.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::KeyList;
using eng::Value;

constexpr const char* kRoot = "ho_treasuryho";
constexpr const char* kAmulet = "spr_treasuryho_guardianamulet";
constexpr int kGroups = 3;
constexpr int kPerGroup = 5;
constexpr int kParts = 3;
constexpr double kFly = 0.35;
constexpr double kDim = 0.37;
constexpr double kDimTime = 0.6;
constexpr double kPanelUp = 712;
constexpr double kPanelDown = 832;
constexpr double kSlide = 0.7;

// A find that waits for its place to be opened.
struct Marked {
  const char* key;
  const char* seq;      // the opening
  const char* sound;
  double alpha;         // of the item once its place is open
  const char* end_seq;  // the place once its find is made
};
// The constructor and StepLooks reach these rows by index, 0 for "aaa" and 1 for "kkk", so their
// order must not change. OpenPlace also keeps a pointer to a row while its animation plays, which
// works because the table lives as long as the program.
constexpr Marked kMarked[] = {
    {"aaa", "click", "aud_treasuryho_clk1", 0, "click_end"},
    {"kkk", "click2", "aud_treasuryho_clk6", 1, "click2_end"},
};

std::string N(int n) { return std::to_string(n); }
std::string Item(const std::string& key) { return "spr_treasuryho_" + key; }
std::string Silhouette(int n) { return "spr_treasuryho_tr" + N(n) + "tr"; }
std::string GroupPanel(int g) { return "spr_treasuryho_panel_" + N(g); }
std::string Part(int n) { return "spr_treasuryho_amulet" + N(n) + "tr"; }
std::string Zone(const std::string& key) { return "obj_treasuryho_" + key + "_click_unmark"; }
std::string Anim(const std::string& key) { return "anm_treasuryho_anm_" + key + "_click_unmark"; }
std::string StepEvent(const std::string& key) { return "treasuryho_" + key + "_click_unmark"; }

// Null means a plain find that needs no opening.
const Marked* MarkedOf(const std::string& key) {
  for (const Marked& m : kMarked)
    if (key == m.key) return &m;
  return nullptr;
}

// When the object is missing, `end` does not run either. A caller whose next step hangs on it must
// check the object first, as Arrived and Join do.
void Fade(const std::string& obj, KeyList keys, eng::Handler end = {}) {
  if (eng::Exists(obj)) eng::O(obj).animate(eng::ch::kAlpha, std::move(keys), std::move(end));
}

// The look of an opened place.
void OpenLook(const Marked& m) {
  if (eng::Exists(Zone(m.key))) eng::O(Zone(m.key)).del();
  if (eng::Exists(Item(m.key) + "_sh")) eng::O(Item(m.key) + "_sh").visible(true).alpha(m.alpha);
  // With alpha 0, "aaa" takes clicks while still unseen; OnFind makes it opaque when it starts to
  // fly.
  if (eng::Exists(Item(m.key))) eng::O(Item(m.key)).visible(true).input(true).alpha(m.alpha);
  if (eng::Exists(Anim(m.key))) eng::O(Anim(m.key)).set_frame(m.seq, 999);
}

void FoundLook(const Marked& m) {
  if (eng::Exists(Anim(m.key))) eng::O(Anim(m.key)).set_frame(m.end_seq, 0);
}

class Treasury : public ho::Frame {
 public:
  Treasury() : ho::Frame(*ho::SceneRow("treasuryho")) {
    // OpenPlace returns nothing, so the comma expression supplies the empty Value the definition
    // has to return.
    Def("aaa_unmark_click", [this](const Args&) -> Value { return OpenPlace(kMarked[0]), Value(); });
    Def("kkk_unmark_click", [this](const Args&) -> Value { return OpenPlace(kMarked[1]), Value(); });
  }

 protected:
  // The names come from StepEvent, as does the one OpenPlace hands to StepDone, so the look and
  // the recorded step stay matched.
  std::vector<StepLook> StepLooks() override {
    return {{StepEvent("aaa"), [] { OpenLook(kMarked[0]); }}, {StepEvent("kkk"), [] { OpenLook(kMarked[1]); }}};
  }

  void RestoreSteps() override {
    for (const Marked& m : kMarked) {
      if (!cmn().IsUnmarkedTask({x(), m.key}).truthy()) continue;
      // Both looks set a frame of the same animation, so FoundLook has to come second.
      OpenLook(m);
      // In the replay this runs after PreOpen: a found place keeps its end look.
      if (Found(m.key)) FoundLook(m);
    }
  }

  // The finds' clicks are the frame's; the silhouettes and the amulet parts
  // bounce.
  void OnceSetUp() override {
    for (int n = 1; n <= kGroups * kPerGroup; ++n)
      if (eng::Exists(Silhouette(n)))
        eng::O(Silhouette(n)).input(true).on(eng::Ev::Down, [n] { Bounce(Silhouette(n)); });
    for (int n = 1; n <= kParts; ++n)
      if (eng::Exists(Part(n))) eng::O(Part(n)).on(eng::Ev::Down, [n] { Bounce(Part(n)); });
  }

  // "group" counts down the finds left in each group, 5 to 0, while "objCount" counts up from 0 to
  // 15 and "objs" gains a true entry per find.
  Json BeginState() override {
    return {{"group", Json::array({kPerGroup, kPerGroup, kPerGroup})}, {"objCount", 0}, {"objs", Json::object()}};
  }

  // Accepts a stored state only when every count is in range, there are exactly three groups, and
  // "objs" holds nothing but booleans under keys of this scene: {"aaa": 1} fails because 1 is not
  // a boolean.
  bool StateOk(const Json& s) override {
    if (!s.is_object() || !ho::FieldIn(s, "objCount", 0, kGroups * kPerGroup)) return false;
    const Json* group = FindList(&s, {"group"});
    if (!group || group->size() != size_t(kGroups)) return false;
    for (const Json& left : *group)
      if (!ho::WholeIn(left, 0, kPerGroup)) return false;
    const Json* objs = FindObject(&s, {"objs"});
    if (!objs) return false;
    const std::vector<std::string>& keys = row().keys;
    for (const auto& [key, done] : objs->items())
      if (!done.is_boolean() || std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
    return true;
  }

  ho::Steps Hint(const std::string& key) override {
    // The item comes first but gets its input from OpenLook, so while the place is closed the hint
    // falls to the zone.
    if (MarkedOf(key)) return {{Item(key)}, {Zone(key)}};
    return ho::Frame::Hint(key);
  }

  void RestoreLook() override {
    if (Json* rec = Record())
      if (const Json* found = FindList(rec, {"found"}))
        for (const Json& f : *found) DeleteIf(f.is_object() ? Text(&f, "object") : "");
    for (int n = 1; n <= kGroups * kPerGroup; ++n) {
      // The row must list at least fifteen keys, and their order pairs each key with its
      // silhouette and group.
      const std::string& key = row().keys[size_t(n - 1)];
      if (!Found(key)) continue;
      DeleteIf(Item(key) + "_sh");
      // The same dimmed, clickless silhouette that Arrived leaves after its fade.
      if (eng::Exists(Silhouette(n))) eng::O(Silhouette(n)).alpha(kDim).blend(2).input(false);
      if (const Marked* m = MarkedOf(key)) FoundLook(*m);
    }
    for (int g = 1; g <= kGroups; ++g)
      if (GroupLeft(g) == 0 && eng::Exists(GroupPanel(g))) eng::O(GroupPanel(g)).detach();
  }

  // The click on an item or one of its further zones. Those zones keep their
  // handler, so a find acts only for a key in play.
  void OnFind(const std::string& key) override {
    const int n = Number(key);
    const Marked* m = MarkedOf(key);
    // Refused are a key outside the row, one already found, one whose place is still closed and
    // one whose object is gone. All refusals, here and below, come before the item is touched.
    if (n < 1 || Found(key) || (m && !cmn().IsUnmarkedTask({x(), key}).truthy()) || !eng::Exists(Item(key))) {
      eng::Log(name() + ": " + key + " is not to be found now");
      return;
    }
    if (!eng::Exists(InterfaceWidget_Top_Name)) {
      eng::Log(name() + ": no " + std::string(InterfaceWidget_Top_Name));
      return;
    }
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    eng::Obj top(InterfaceWidget_Top_Name);
    eng::Obj item(Item(key));
    // Both ends of the flight are taken in the top widget's coordinates before the item moves
    // there; setting the position again after the attach keeps it from jumping. Without a
    // silhouette both ends are equal, and the find goes on after a flight on the spot.
    const eng::Point2 from = item.pos_in(top);
    const eng::Point2 to = eng::Exists(Silhouette(n)) ? eng::O(Silhouette(n)).pos_in(top) : from;
    item.attach(top);
    item.pos(from.x, from.y);
    DeleteIf(Item(key) + "_sh");
    if (m) {
      FoundLook(*m);
      item.alpha(1);
    }
    item.animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {kFly, 0, {to.x, to.y}}}, [this, key, n, lock] { Arrived(key, n, lock); });
  }

 private:
  // Whole division puts numbers 1 to 5 in group 1: 5 gives 4 / 5 + 1 = 1, 6 gives 5 / 5 + 1 = 2
  // and 15 gives 14 / 5 + 1 = 3.
  static int Group(int n) { return (n - 1) / kPerGroup + 1; }

  // The place in the row counted from 1; 0 is an unknown key.
  int Number(const std::string& key) const {
    const std::vector<std::string>& keys = row().keys;
    const auto at = std::find(keys.begin(), keys.end(), key);
    return at == keys.end() ? 0 : int(at - keys.begin()) + 1;
  }

  // The state as it stands; nothing once the replay's win has reset the record.
  Json* St() {
    Json* rec = Record();
    Json* s = rec ? Find(*rec, {"state"}) : nullptr;
    return s && s->is_object() ? s : nullptr;
  }
  // The entry is written in ItemEnd, so this stays false during the flight and the finale.
  bool Found(const std::string& key) {
    Json* s = St();
    return s && Truthy(Find(*s, {"objs", key}));
  }
  // A missing state or a list that is too short gives 0, which RestoreLook takes for a full group.
  int GroupLeft(int g) {
    Json* s = St();
    const Json* group = FindList(s, {"group"});
    if (!group || group->size() < size_t(g)) return 0;
    return int(Whole((*group)[size_t(g - 1)], 0, kPerGroup).value_or(0));
  }
  // Stops at 0 and does nothing without a state.
  void GroupDown(int g) {
    Json* s = St();
    Json* group = s ? Find(*s, {"group"}) : nullptr;
    if (group && group->is_array() && group->size() >= size_t(g))
      (*group)[size_t(g - 1)] = std::max(0, GroupLeft(g) - 1);
  }
  int ObjCount() {
    Json* s = St();
    return s ? Int(s, "objCount", 0, kGroups * kPerGroup, 0) : 0;
  }

  static void Bounce(const std::string& obj) {
    if (!eng::Exists(obj)) return;
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    kit::Sfx("aud_mmg_clk1");
    // This must be the height at rest, as the bounce ends on it: 300 goes to 295 and back to 300,
    // but a height read in mid-bounce, say 297, would stay as the new one.
    const double y0 = eng::O(obj).y();
    const KeyList keys = {{0, 0, {y0}}, {0.2, 0, {y0 - 5}}, {0.4, 0, {y0}}};
    eng::O(obj).animate(eng::ch::kY, keys, [lock] { lock->Release(); });
    if (eng::Exists(obj + "_sh")) eng::O(obj + "_sh").animate(eng::ch::kY, keys, [lock] { lock->Release(); });
  }

  void OpenPlace(const Marked& m) {
    if (cmn().IsUnmarkedTask({x(), m.key}).truthy()) return;
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    const Marked* at = &m;
    ld().AnimPlay(Anim(m.key), m.seq, [this, at, lock] { StepDone(at->key, 1, StepEvent(at->key), lock); });
    kit::Sfx(m.sound);
  }

  void Arrived(const std::string& key, int n, SharedLock lock) {
    ld().FxAnmObj(Item(key), true);
    if (!eng::Exists(Silhouette(n))) {
      Filled(key, n, lock);
      return;
    }
    eng::O(Silhouette(n)).blend(2).input(false);
    Fade(Silhouette(n), {{0, 0, {1}}, {kDimTime, 0, {kDim}}}, [this, key, n, lock] { Filled(key, n, lock); });
  }

  // The find is not yet counted here. With 3 left in its group, 3 - 1 = 2 remain, so the count
  // drops and the find ends; with 1 left it is the group's last, and the count waits for Last.
  void Filled(const std::string& key, int n, SharedLock lock) {
    const int g = Group(n);
    if (GroupLeft(g) - 1 > 0) {
      GroupDown(g);
      ItemEnd(key, lock);
      return;
    }
    auto down = [this, key, g, lock] {
      // Fourteen recorded finds make this one the fifteenth. The test is needed only in this
      // branch, since the fifteenth find always ends its group.
      if (ObjCount() == kGroups * kPerGroup - 1)
        Finale(key, g, lock);
      else
        Last(key, g, lock);
    };
    if (!eng::Exists(GroupPanel(g))) {
      down();
      return;
    }
    eng::O(GroupPanel(g)).animate(eng::ch::kY, {{0, 0, {kPanelUp}}, {kSlide, 0, {kPanelDown}}}, down);
  }

  // Every path ends here, and only here is the lock from OnFind released, so a new branch in the
  // chain must lead here too.
  void ItemEnd(const std::string& key, SharedLock lock) {
    if (eng::Exists(Item(key))) eng::O(Item(key)).z(1);
    ReportTask(Item(key), key);
    // The replay's last report resets the record: nothing is written into it after.
    if (Json* s = St()) {
      (*s)["objs"][key] = true;
      (*s)["objCount"] = ObjCount() + 1;
    }
    lock->Release();
  }

  // The fifteenth find: the lights pulse, the parts join into the whole
  // amulet, which flashes and goes; then the find is reported.
  void Finale(const std::string& key, int g, SharedLock lock) {
    const std::vector<KeyList> pulse = ld().Anim.Liquid(1.5, kParts, 0, 1, 0.85);
    for (int n = 1; n <= kParts && n <= int(pulse.size()); ++n) Fade(Part(n) + "_light", pulse[size_t(n - 1)]);
    // Join waits on a timer and not on the fades, so missing lights cannot stop the finale.
    ld().StartTimer(1.5, [this, key, g, lock] { Join(key, g, lock); });
  }

  void Join(const std::string& key, int g, SharedLock lock) {
    if (eng::Exists(kRoot)) eng::O(kRoot).animate(eng::ch::kColor, {{0, 0, {1, 1, 1}}, {0.5, 0, {0.7, 0.7, 0.7}}});
    for (int n = 1; n <= kParts; ++n) {
      const std::string part = Part(n);
      if (!eng::Exists(part)) continue;
      eng::Obj p(part);
      // The target is worked out in the coordinates of the part's own parent. Without the amulet
      // the part stays where it is and only grows and fades.
      const eng::Point2 to = eng::Exists(kAmulet) ? eng::O(kAmulet).pos_in(p.parent()) : eng::Point2{p.x(), p.y()};
      p.animate(eng::ch::kPos, {{0, 0, {p.x(), p.y()}}, {0.5, 0, {to.x, to.y}}});
      // The parts stay opaque until 0.425, the moment the amulet below reaches full alpha, so the
      // change from parts to whole leaves no gap.
      p.animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.425, 0, {1}}, {0.5, 0, {0}}});
      p.animate(eng::ch::kScale, {{0, 0, {1, 1}}, {0.5, 0, {1.2, 1.2}}});
      Fade(part + "_sh", {{0, 0, {1}}, {0.1, 0, {0}}});
      ld().StartTimer(0.25, [part] { ld().FxBlickAnmObj(part); });
    }
    if (!eng::Exists(kAmulet)) {
      eng::Log(name() + ": no " + kAmulet);
      // Without the amulet the find must still be reported and the lock released. The wait equals
      // the usual way: 2.5 seconds here and 1.5 in Flash make 4.
      ld().StartTimer(4, [this, key, g, lock] { Last(key, g, lock); });
      return;
    }
    Fade(kAmulet, {{0, 0, {0}}, {0.25, 0, {0}}, {0.425, 0, {1}}, {2.5, 0, {1}}}, [this, key, g, lock] { Flash(key, g, lock); });
  }

  void Flash(const std::string& key, int g, SharedLock lock) {
    ld().FxAnmObj(kAmulet);
    // Started second, this replaces the effect's fade, whose end never runs.
    Fade(kAmulet, {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}, {1.5, 0, {0}}}, [this, key, g, lock] { Last(key, g, lock); });
  }

  // The end of a group's last find.
  void Last(const std::string& key, int g, SharedLock lock) {
    // The count has to drop before ItemEnd, whose report can reset the record.
    GroupDown(g);
    ItemEnd(key, lock);
  }
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoTreasuryho() { return std::make_unique<Treasury>(); }

}  // namespace game
