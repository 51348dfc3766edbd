/*
 * Plays one scene as a chain of four stages kept in the saved record: six ravens are clicked away,
 * then six bats, then twelve items are found, then a thirteenth. A click on a creature goes
 * through FlyOff to FlownOff, which writes the state, raises the stage and lets Zones open the
 * clicks that fit it. A find goes through OnFind, FangFlight and BeadEnd, and the twelfth bead
 * leads to LastStage. A shared lock travels along each callback chain and is released at its end.
 * RestoreLook rebuilds the same looks from the saved state, so both paths must agree.
 */
#include "game/levels/level/ho_reaperho/ho_reaperho.h"

#include <algorithm>
#include <array>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

constexpr const char* kRoot = "ho_reaperho";
constexpr const char* kPivot = "obj_reaperho_pivot";
constexpr const char* kOverlay = "obj_reaperho_taskpanel";
constexpr const char* kPanelImpl = "obj_int_itempanel_impl";
constexpr const char* kCounter = "txt_reaperho_tsknum";
// A second click zone for the last item, beside the item's own object.
constexpr const char* kLastZone = "obj_reaperho_mmm";
constexpr const char* kLllTr = "spr_reaperho_lll_tr";
constexpr const char* kLantern = "anm_reaperho_anm_static_sinisterlantern";
constexpr const char* kIdle = "anm_reaperho_anm_idle_click_sinisterlantern";
constexpr const char* kVictory = "anm_reaperho_anm_victory";
constexpr const char* kLast = "mmm";
// Per kind, ravens and bats alike. BeginState writes out six flags by hand and Flags accepts no
// other number, so they must change together.
constexpr int kCreatures = 6;
constexpr int kItems = 12;

// Which bead a found item plays, by key order; the last key plays none.
constexpr std::array<int, kItems> kBeads = {1, 2, 3, 9, 4, 12, 5, 7, 8, 10, 6, 11};

// Ravens and bats fly off alike; these are their differences.
struct Creature {
  int stage;          // the stage in which they are driven off
  const char* flags;  // state fields
  const char* count;
  const char* word;   // in the zone and animation names
  // Stem of the sequence name: the creature's number is added, so raven 4 plays bird_click4.
  const char* seq;
  const char* sound;
  int lifted_from;    // from this one on, the animation moves under the root
  double z;
};
// With these values raven 6 alone moves under the root, at z -55, while bats 3 to 6 do so at z 55.
constexpr Creature kRavens = {1, "ravens", "ravens_count", "bird", "bird_click", "aud_clk_crow", 6, -55};
constexpr Creature kBats = {2, "bats", "bats_count", "bat", "bat_click", "aud_clk_bat", 3, 55};

std::string N(int n) { return std::to_string(n); }
std::string Zone(const Creature& c, int n) { return "obj_reaperho_" + std::string(c.word) + N(n); }
std::string Anim(const Creature& c, int n) { return "anm_reaperho_anm_" + std::string(c.word) + N(n); }
std::string Fang(const std::string& key) { return "spr_reaperho_canine_" + key; }
std::string BeadAnim(int b) { return "anm_reaperho_anm_beads" + N(b); }
std::string BeadSeq(int b) { return "beads" + N(b); }

// Turns a key's place into its bead: the key at place 3, counted from 0, plays bead 9. A key
// outside the first twelve gives 0, which names no bead.
int Bead(const std::string& key) {
  for (int i = 0; i < kItems; ++i)
    if (ho::Key(i) == key) return kBeads[size_t(i)];
  return 0;
}

// A creature's flags, one for each, and its count of those still there: a
// flight sets its flag and counts down together, so a count that disagrees
// would never reach the next stage.
bool Flags(const Json& s, const Creature& c) {
  // Holds only for six booleans with as many false ones as the count says: after one flight that
  // is one true, five false and a count of 5.
  const Json* l = FindList(&s, {c.flags});
  const std::optional<long long> left = Whole(&s, c.count, 0, kCreatures);
  return l && l->size() == kCreatures && left &&
         std::all_of(l->begin(), l->end(), [](const Json& f) { return f.is_boolean(); }) &&
         std::count(l->begin(), l->end(), Json(false)) == *left;
}

void Input(const std::string& obj, bool on) {
  if (eng::Exists(obj)) eng::O(obj).input(on);
}

class Reaper : public ho::Frame {
 public:
  Reaper() : ho::Frame(*ho::SceneRow("reaperho")) {
    Def("CustomHint", [this](const Args&) -> Value { return CustomHint(), Value(); });
  }

 protected:
  // Notes where the fangs will fly to, before any find needs it; without the pivot object the
  // target stays at 0, 0.
  void Before(ho::Stage s) override {
    if (s == ho::Stage::SetUp && eng::Exists(kPivot)) pivot_ = {eng::O(kPivot).x(), eng::O(kPivot).y()};
  }

  // The counts start at six because all flags start false; Flags would refuse any other pairing.
  Json BeginState() override {
    const Json none = Json::array({false, false, false, false, false, false});
    return {{"stage", 1},  {"ravens_count", kCreatures}, {"ravens", none}, {"bats_count", kCreatures},
            {"bats", none}, {"obj_count", 0},             {"obj", Json::object()}};
  }

  // obj_count may reach 13, the twelve items and the last one, although stage 3 already ends at
  // 12.
  bool StateOk(const Json& s) override {
    if (!ho::FieldIn(s, "stage", 1, 4) || !ho::FieldIn(s, "obj_count", 0, kItems + 1) || !Flags(s, kRavens) ||
        !Flags(s, kBats))
      return false;
    const Json* obj = FindObject(&s, {"obj"});
    return obj && std::all_of(obj->begin(), obj->end(), [](const Json& f) { return f.is_boolean(); });
  }

  // Beside the recorded finds, lll's extra part went with it.
  void RestoreSteps() override {
    if (Found("lll") && eng::Exists(kLllTr)) eng::O(kLllTr).visible(false).active(false).input(false);
  }

  void RestoreLook() override {
    Json* st = Saved();
    if (!st) return;
    // Saved between the twelfth click and its bead's end (a quit): nothing
    // would be left to click in stage 3.
    if (Stage() == 3 && Count() >= kItems) {
      eng::Log("ho_reaperho: all twelve found in stage 3; the last stage begins");
      (*st)["stage"] = 4;
    }
    // Read only after the correction above, so that the rest of the restore sees stage 4 where it
    // was just set.
    const int stage = Stage();
    for (int i = 0; i < kItems; ++i) {
      const std::string key = ho::Key(i);
      if (!Has(key)) continue;
      DeleteIf(Fang(key));
      DeleteIf(Fang(key) + "_sh");
      // A bead already played is put at a late frame instead of being played again.
      if (eng::Exists(BeadAnim(Bead(key)))) eng::O(BeadAnim(Bead(key))).set_frame(BeadSeq(Bead(key)), 999);
    }
    for (const Creature* c : {&kRavens, &kBats})
      for (int n = 1; n <= kCreatures; ++n) {
        if (eng::Exists(Anim(*c, n))) eng::O(Anim(*c, n)).enable(!Flown(*c, n));
        // The callback outlives the loop, so it captures the pointer by value; it points at
        // kRavens or kBats, which live as long as the program.
        if (eng::Exists(Zone(*c, n))) eng::O(Zone(*c, n)).on(eng::Ev::Down, [this, c, n] { FlyOff(*c, n); });
      }
    if (eng::Exists(kLastZone))
      eng::O(kLastZone).on(eng::Ev::Down, [this] {
        if (!Found(kLast)) OnFind(kLast);
      });
    // The last item stays off the panel until LastStage adds it, so that it isn't announced early.
    if (stage < 4) intf().itempanel.DeleteObject({"itm_reaperho_mmm"});
    if (stage <= 2) {
      // The overlay with the creature counter sits on the item panel in stages 1 and 2 only; the
      // later stages detach it.
      if (eng::Exists(kOverlay) && eng::Exists(kPanelImpl)) eng::O(kOverlay).attach(eng::O(kPanelImpl));
      const std::string content = "obj_reaperho_stage_" + N(stage);
      if (eng::Exists(content)) eng::O(content).enable(true).alpha(1);
      CounterSet();
    } else if (stage == 3) {
      DetachOverlay();
      for (int i = 0; i < kItems; ++i)
        if (!Has(ho::Key(i))) Input(Obj(ho::Key(i)), true);
    } else {
      // The same look that LastStage leaves behind once the lantern's victory has played.
      if (eng::Exists(Obj(kLast))) eng::O(Obj(kLast)).enable(true);
      DetachOverlay();
      DeleteIf(kIdle);
      if (eng::Exists(kVictory)) eng::O(kVictory).visible(true).active(true);
      if (eng::Exists(kLantern)) eng::O(kLantern).visible(false);
    }
    Zones();
  }

  // The gate for finds: mmm counts in stage 4 only, every other key in stage 3 only. An accepted
  // find is reported first, then recorded, and one of the first twelve also sends off its fang.
  void OnFind(const std::string& key) override {
    const int stage = Stage();
    if (key == kLast ? stage != 4 : stage != 3) {
      eng::Log("ho_reaperho: " + key + " is not in play in stage " + N(stage));
      return;
    }
    // The count doesn't yet include this find, so 12 here means that the thirteenth is being made.
    if (Count() == kItems) {
      if (eng::Exists(Obj(kLast))) eng::O(Obj(kLast)).alpha(1);
      if (eng::Exists(kVictory)) eng::O(kVictory).play("victory_end");
      Input(kLastZone, false);
    }
    if (!ReportItem(key, Obj(key))) return;
    DeleteIf(Obj(key) + "_sh");
    // A replay's last report has reset the record: nothing more goes in.
    Json* st = Saved();
    if (!st) return;
    const int count = Count() + 1;
    (*st)["obj_count"] = count;
    (*st)["obj"][key] = true;
    // Holds full alpha for 0.3 seconds, then fades out by 0.6; RestoreSteps hides the part on a
    // later entry.
    if (key == "lll" && eng::Exists(kLllTr)) {
      ld().FxBlickAnmObj(kLllTr);
      eng::O(kLllTr).animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}});
    }
    // Counts 1 to 12 have a fang and a bead; the thirteenth find has neither.
    if (count <= kItems) FangFlight(key);
  }

  void Leaving() override { DetachOverlay(); }

 private:
  // The saved state, or nothing once the record has none.
  Json* Saved() {
    Json* rec = Record();
    Json* st = rec ? Find(*rec, {"state"}) : nullptr;
    return st && st->is_object() ? st : nullptr;
  }
  int Stage() { return Int(Saved(), "stage", 1, 4, 1); }
  int Count() { return Int(Saved(), "obj_count", 0, kItems + 1, 0); }
  bool Has(const std::string& key) {
    const Json* st = Saved();
    return st && Truthy(Find(*st, {"obj", key}));
  }
  // Creatures are numbered from 1 but the list starts at 0. A missing or short list counts as not
  // flown.
  bool Flown(const Creature& c, int n) {
    const Json* st = Saved();
    const Json* list = FindList(st, {c.flags});
    return list && size_t(n - 1) < list->size() && Truthy(&(*list)[size_t(n - 1)]);
  }

  // The creatures' zones take clicks in their own stage only; the last
  // item's second zone once the last stage has begun.
  void Zones() {
    // Works from the saved state alone, so it must be called after the state is written. In stage
    // 2 it closes the raven zones and opens those of the bats still there.
    const int stage = Stage();
    for (const Creature* c : {&kRavens, &kBats})
      for (int n = 1; n <= kCreatures; ++n) Input(Zone(*c, n), stage == c->stage && !Flown(*c, n));
    Input(kLastZone, stage == 4 && !Found(kLast));
  }

  void CounterSet() {
    if (!eng::Exists(kCounter)) return;
    // Any stage but the first picks the bats. After the last bat the stage is already 3, and the
    // counter still shows the bats' text, with 0.
    const Creature& c = Stage() == 1 ? kRavens : kBats;
    const int left = Int(Saved(), c.count, 0, kCreatures, kCreatures);
    const std::string id = "tsk_reaperho_stage_" + N(c.stage);
    // One creature left has its own text, under the id with "dop" added, and needs no number.
    if (left == 1)
      eng::O(kCounter).text(id + "dop").param(0, "");
    else
      eng::O(kCounter).text(id).param(0, N(left));
  }

  void DetachOverlay() {
    if (eng::Exists(kOverlay)) eng::O(kOverlay).detach();
  }

  void FlyOff(const Creature& c, int n) {
    if (Flown(c, n)) {
      eng::Log("ho_reaperho: " + Zone(c, n) + " has flown off already");
      return;
    }
    SharedLock lock = TakeShared();
    // The flown flag is set only when the animation ends, so the check above can't catch a second
    // click during the flight; this one covers that time.
    if (!lock->fresh()) return;
    const std::string anim = Anim(c, n);
    if (n >= c.lifted_from && eng::Exists(anim) && eng::Exists(kRoot)) {
      eng::O(anim).z(c.z);
      eng::O(anim).attach(eng::O(kRoot));
    }
    // Capturing c by reference is sound because callers pass kRavens or kBats themselves, never a
    // local copy.
    ld().AnimPlay(anim, c.seq + N(n), [this, &c, n, lock] { FlownOff(c, n, lock); });
    // There are three sound names for six creatures: numbers 3 to 6 share the third.
    kit::Sfx(c.sound + N(std::min(n, 3)));
  }

  void FlownOff(const Creature& c, int n, SharedLock lock) {
    Json* st = Saved();
    const int left = std::max(0, Int(st, c.count, 0, kCreatures, 0) - 1);
    if (st) {
      (*st)[c.count] = left;
      (*st)[c.flags][size_t(n - 1)] = true;
    }
    DeleteIf(Anim(c, n));
    // The stage must move before Zones runs, or the next stage's zones would stay closed.
    if (left == 0 && st) (*st)["stage"] = c.stage + 1;
    Zones();
    // Tells the kinds apart by address, so a copied Creature would be taken for the bats.
    if (&c == &kRavens) {
      if (left == 0 && eng::Exists("obj_reaperho_stage_2")) eng::O("obj_reaperho_stage_2").enable(true).alpha(1);
      CounterSet();
      lock->Release();
      return;
    }
    if (left > 0 || !eng::Exists(kOverlay)) {
      lock->Release();
    } else {
      // After the last bat the overlay slides and fades for half a second; the lock is held until
      // it is detached.
      eng::O(kOverlay).animate("y", {{0, 0, {9}}, {0.5, 0, {70}}});
      eng::O(kOverlay).animate("alpha", {{0, 0, {1}}, {0.5, 0, {0}}}, [this, lock] {
        DetachOverlay();
        lock->Release();
      });
    }
    // The ravens' branch has returned by now, so this is the last bat: the items start taking
    // input while the overlay still fades.
    if (left == 0)
      for (int i = 0; i < kItems; ++i) Input(Obj(ho::Key(i)), true);
    CounterSet();
  }

  void FangFlight(const std::string& key) {
    SharedLock lock = TakeShared();
    const int b = Bead(key);
    // Runs when the flight ends, or at once if the fang is missing, so the chain reaches BeadEnd
    // and the lock's release either way.
    auto bead = [this, b, lock] { ld().AnimPlay(BeadAnim(b), BeadSeq(b), [this, lock] { BeadEnd(lock); }); };
    const std::string fang = Fang(key);
    DeleteIf(fang + "_sh");
    if (!eng::Exists(fang)) {
      bead();
      return;
    }
    eng::Obj f = eng::O(fang);
    f.z(66);
    const double x = f.x(), y = f.y();
    // The fang rests for 1.3 seconds, then reaches the pivot at 1.8 while its alpha falls to 0
    // over the same half second.
    f.animate("pos", {{0, 0, {x, y}}, {1.3, 0, {x, y}}, {1.8, 0, {pivot_[0], pivot_[1]}}}, bead);
    f.animate("alpha", {{0, 0, {1}}, {1.3, 0, {1}}, {1.8, 0, {0}}});
  }

  void BeadEnd(SharedLock lock) {
    if (Count() == kItems)
      LastStage(lock);
    else
      lock->Release();
  }

  // After the twelfth bead; the lock stays on until the lantern's victory.
  void LastStage(SharedLock lock) {
    // Saved before the animation starts, so an entry after a quit in the middle of it restores
    // stage 4 and the last item can be found.
    if (Json* st = Saved()) (*st)["stage"] = 4;
    intf().itempanel.AddObject({kLast});
    if (eng::Exists("itm_reaperho_mmm")) eng::O("itm_reaperho_mmm").animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}});
    kit::Sfx("aud_xx_lamp");
    ld().AnimPlay(kLantern, "victory", [this, lock] {
      if (eng::Exists(kVictory)) eng::O(kVictory).visible(true).active(true);
      if (eng::Exists(kLantern)) eng::O(kLantern).visible(false);
      if (eng::Exists(Obj(kLast))) eng::O(Obj(kLast)).enable(true);
      // Opens the last item's second zone, which needs both the new stage and an unfound mmm.
      Zones();
      lock->Release();
    });
    DeleteIf(kIdle);
  }

  // With nothing left on the panel to point at: a creature still there,
  // tried from a random one on.
  void CustomHint() {
    // Only the creature stages are served here.
    const int stage = Stage();
    if (stage > 2) return;
    const Creature& c = stage == 1 ? kRavens : kBats;
    const int start = eng::RandInt(1, kCreatures);
    for (int i = 0; i < kCreatures; ++i) {
      // Wraps round from the random start, so each creature is tried once: a start of 5 gives 5,
      // 6, 1, 2, 3, 4.
      const int n = (start - 1 + i) % kCreatures + 1;
      if (Flown(c, n)) continue;
      const std::string zone = Zone(c, n);
      if (!eng::Exists(zone)) return;
      const eng::Point2 p = eng::O(zone).world();
      eng::Send(Command_Effect_ShowHoHint, {{"hint", Json::array({{{"obj_name", zone}, {"pos_x", p.x}, {"pos_y", p.y}}})}});
      return;
    }
  }

  std::array<double, 2> pivot_{};
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoReaperho() { return std::make_unique<Reaper>(); }

}  // namespace game
