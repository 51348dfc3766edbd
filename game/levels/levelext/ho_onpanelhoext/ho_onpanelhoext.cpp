/*
 * Runs a hidden-object scene as three stages of four tasks each and a closing find. Clicks and
 * drops reach the stage handlers, which check that the task is in play, mark it in work_, report
 * it to the frame, and either save or start the change to the next stage. work_ is a checked copy
 * of the stored state, read on entry and written back by Save; SetAll derives the look of the
 * scene from it on entry and after a stage change. Steps that wait for an animation hold a shared
 * lock until its callback releases it. Apart from the stages, a timer turns the eye to the cursor
 * while the scene is open.
 */
#include "game/levels/levelext/ho_onpanelhoext/ho_onpanelhoext.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

constexpr const char* kPanel = "obj_onpanelhoext_taskpanel";
constexpr const char* kCounter = "txt_onpanelhoext_task";
constexpr const char* kLastText = "txt_onpanelhoext_task_last";
constexpr const char* kStatic6 = "anm_onpanelhoext_anm_static6";
constexpr const char* kStaticEee = "anm_onpanelhoext_anm_static_eee";
constexpr const char* kVictory = "anm_onpanelhoext_anm_victory";
constexpr const char* kGear = "obj_onpanelhoext_idle_gear";
constexpr const char* kSecondZone = "obj_onpanelhoext_aaa_dop";
constexpr const char* kFinal = "spr_onpanelhoext_mmm";
constexpr const char* kEye = "spr_onpanelhoext_eye";
constexpr const char* kEyeTimer = "tmr_onpanelhoext_eye";

constexpr int kStages = 3;
// A stage is over when its count reaches this number, and From uses it as the upper bound of a
// stored count.
constexpr int kPerStage = 4;
using List = std::array<const char*, kPerStage>;
// The stage lists; the second is also the order of use.
constexpr std::array<List, kStages> kLists = {{{"aaa", "bbb", "ccc", "ddd"},
                                                {"eee", "fff", "ggg", "hhh"},
                                                {"iii", "jjj", "kkk", "lll"}}};
// The eye stands this far from its centre toward the cursor.
constexpr double kEyeX = 761, kEyeY = 348, kEyeReach = 5, kEyeStep = 0.15;
// Width of the row of silhouettes, centred on x = 0, so their places lie between -350 and 350.
constexpr double kSpread = 700;

std::string Spr(const std::string& part) { return "spr_onpanelhoext_" + part; }
std::string Silhouette(const std::string& key) { return Spr(key + "_trsh"); }
// The key follows tr directly, as in spr_onpanelhoext_treee. The partners in stage 3 carry it as a
// suffix instead, as in spr_onpanelhoext_iii_tr, so this helper does not fit them.
std::string Item(const std::string& key) { return Spr("tr" + key); }
std::string Zone(const std::string& key) { return "obj_onpanelhoext_use_" + key; }
std::string UseAnim(const std::string& key) { return "anm_onpanelhoext_anm_use_" + key; }
std::string StagePanel(int k) { return "obj_onpanelhoext_taskpanel_stage" + std::to_string(k); }
std::string Light(const std::string& obj) { return obj + "_light"; }

// Takes the stage counted from 0, while Rec, Done, SetDone and InPlay count from 1 and subtract
// before they index. An unknown key gives -1, which callers must test before using it as an index.
int IndexIn(int stage, const std::string& key) {
  for (int i = 0; i < kPerStage; ++i)
    if (key == kLists[size_t(stage)][size_t(i)]) return i;
  return -1;
}

// Objects may be gone because an earlier step deleted them, so a missing one is passed over.
void Enable(const std::string& obj, bool on) {
  if (eng::Exists(obj)) eng::O(obj).enable(on);
}

// count must equal the number of true flags in done: SetDone raises both together, and From
// refuses a record where they differ.
struct StageRec {
  std::array<bool, kPerStage> done{};
  int count = 0;
};

// The scene's state: a list of the three stages' records and the stage's.
struct PanelState {
  std::array<StageRec, kStages> stages{};
  // Runs from 1 to 3, so stage 1 has its record at stages[0]; Rec does the shift.
  int stage = 1;
  // Set when the victory animation ends, not at the fourth match.
  bool finish = false;

  // Gives an array of four: an object per stage with its flags by key and their count, then one
  // with stage and finish. After aaa is found, the first entry holds aaa true, the other three
  // false and count 1. From reads the same layout by position, so the two must change together.
  Json ToJson() const {
    Json out = Json::array();
    for (int s = 0; s < kStages; ++s) {
      Json flags = Json::object();
      for (int i = 0; i < kPerStage; ++i) flags[kLists[size_t(s)][size_t(i)]] = stages[size_t(s)].done[size_t(i)];
      out.push_back({{"isTaskComplete", flags}, {"count", stages[size_t(s)].count}});
    }
    out.push_back({{"stage", stage}, {"finish", finish}});
    return out;
  }

  // Nothing for a state that is not the scene's: wrong shape, a count that
  // is not its flags' sum, a stage reached before the last one was done.
  static std::optional<PanelState> From(const Json& j) {
    if (!j.is_array() || j.size() != size_t(kStages) + 1) return std::nullopt;
    PanelState st;
    for (int s = 0; s < kStages; ++s) {
      const Json& e = j[size_t(s)];
      const auto count = Whole(&e, "count", 0, kPerStage);
      const Json* flags = FindObject(&e, {"isTaskComplete"});
      if (!count || !flags) return std::nullopt;
      StageRec& r = st.stages[size_t(s)];
      int sum = 0;
      for (int i = 0; i < kPerStage; ++i) {
        const char* key = kLists[size_t(s)][size_t(i)];
        // A flag left out counts as not done.
        if (!Find(*flags, {key})) continue;
        const auto done = Boolean(flags, key);
        if (!done) return std::nullopt;
        r.done[size_t(i)] = *done;
        sum += r.done[size_t(i)];
      }
      r.count = int(*count);
      // With aaa and bbb true and a count of 3, the sum is 2 and the state is refused.
      if (r.count != sum) return std::nullopt;
    }
    const Json& last = j[size_t(kStages)];
    const auto stage = Whole(&last, "stage", 1, kStages);
    const auto finished = Boolean(&last, "finish");
    if (!stage || !finished) return std::nullopt;
    st.stage = int(*stage);
    st.finish = *finished;
    // For stage 3 this checks stages[0] and stages[1]; for stage 1 it checks nothing.
    for (int s = 0; s + 1 < st.stage; ++s)
      if (st.stages[size_t(s)].count != kPerStage) return std::nullopt;
    // RestoreLook shows the victory on finish alone, so finish is accepted only with the last
    // stage fully matched.
    if (st.finish && (st.stage != kStages || st.stages[kStages - 1].count != kPerStage)) return std::nullopt;
    return st;
  }
};

// The half picked first in stage 3. Both halves of a pair share a key, so obj is needed to tell
// which one was clicked.
struct Choice {
  std::string key;
  std::string obj;
};

class Onpanel : public ho::Frame {
 public:
  Onpanel() : ho::Frame(*ho::SceneRow("onpanelhoext")) {
    Def("clk_hint", [this](const Args&) -> Value { return HintShow(), Value(); });
    Def("idle_gear", [this](const Args&) -> Value { return IdleGear(), Value(); });
    Def("idle_valve", [this](const Args&) -> Value { return IdleValve(), Value(); });
  }

 protected:
  void SetUp() override {
    // Kept in colour_ for OnceSetUp, which tints the closing text with it.
    const Json c = intf().taskpanel_impl.GetTaskColors().json();
    colour_ = {Num(&c, "color_r", 1), Num(&c, "color_g", 1), Num(&c, "color_b", 1)};
  }

  void OnceSetUp() override {
    for (const char* key : kLists[0])
      if (eng::Exists(Spr(key))) eng::O(Spr(key)).on(eng::Ev::Down, [this, key] { Stage1Find(key); });
    // A second click area for aaa. Whichever is hit first marks the task, and InPlay turns away a
    // later click on the other.
    if (eng::Exists(kSecondZone)) eng::O(kSecondZone).on(eng::Ev::Down, [this] { Stage1Find("aaa"); });
    for (const char* k : kLists[1]) {
      const std::string key = k;
      if (!eng::Exists(Item(key))) continue;
      eng::O(Item(key))
          .drag(true)
          .on(eng::Ev::Enter,
              [key] {
                ld().ShCur(CURSOR_GET);
                if (eng::Exists(Spr(key + "_add"))) eng::O(Spr(key + "_add")).alpha(1);
              })
          .on(eng::Ev::Leave,
              [key] {
                ld().ShCur(CURSOR_DEFAULT);
                if (eng::Exists(Spr(key + "_add"))) eng::O(Spr(key + "_add")).alpha(0);
              })
          .on(eng::Ev::DragStart,
              [this, key] {
                ld().ShCur(CURSOR_NULL);
                kit::Sfx("reserved/aud_take_inventory");
                // Remembers the item's place, so that Stage2Drop can send it back after a miss.
                home_.Take(Item(key));
              })
          .on(eng::Ev::Drop, [this, key] { Stage2Drop(key); });
    }
    // Either half can be picked first: both handlers get the same key but their own obj.
    for (const char* k : kLists[2])
      for (const std::string& obj : {Spr(k), Spr(std::string(k) + "_tr")}) {
        if (!eng::Exists(obj)) continue;
        const std::string key = k;
        eng::O(obj)
            .on(eng::Ev::Down, [this, key, obj] { Stage3Click(key, obj); })
            .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
            .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
      }
    if (eng::Exists(kFinal)) eng::O(kFinal).on(eng::Ev::Down, [this] { FinalFind(); });
    if (eng::Exists(kLastText)) eng::O(kLastText).color(colour_[0], colour_[1], colour_[2]);
    for (const char* key : kLists[0])
      if (eng::Exists(Silhouette(key) + "_dop")) eng::O(Silhouette(key) + "_dop").scale(0.8);
  }

  Json BeginState() override { return PanelState().ToJson(); }
  bool StateOk(const Json& s) override { return PanelState::From(s).has_value(); }

  // Every entry works on a copy of the stored state; saves write it back.
  void Before(ho::Stage s) override {
    if (s != ho::Stage::List) return;
    const Json* stored = State();
    // A missing or refused state becomes a fresh one at stage 1 with nothing done.
    work_ = stored ? PanelState::From(*stored).value_or(PanelState()) : PanelState();
  }

  void RestoreLook() override {
    if (work_.finish) {
      if (eng::Exists(kLastText)) eng::O(kLastText).alpha(1);
      DeleteIf(kStatic6);
      if (eng::Exists(kVictory)) eng::O(kVictory).set_frame("victory", 999);
      if (eng::Exists(kFinal)) eng::O(kFinal).input(true);
    }
    SetAll();
  }

  void Opened() override {
    // The timer doubles as the sign that the eye's loop is running, so a repeated opening does not
    // start it again.
    if (!eng::Exists(kEyeTimer)) EyeMoving();
  }
  // Ends the eye's loop, since each timed run of EyeMoving depends on this timer.
  void Closed() override { DeleteIf(kEyeTimer); }

 private:
  StageRec& Rec(int stage) { return work_.stages[size_t(stage - 1)]; }
  bool Done(int stage, const std::string& key) {
    const int i = IndexIn(stage - 1, key);
    return i >= 0 && Rec(stage).done[size_t(i)];
  }
  // Raises count without looking at the old flag. A second call for one key would leave count
  // above the sum of the flags, and From would refuse the saved state. Callers therefore check
  // InPlay or the order of use first.
  void SetDone(int stage, const std::string& key) {
    const int i = IndexIn(stage - 1, key);
    if (i < 0) return;
    Rec(stage).done[size_t(i)] = true;
    Rec(stage).count += 1;
  }
  // The handlers change only work_; their progress reaches the stored state here.
  void Save() {
    if (Json* st = State()) *st = work_.ToJson();
  }
  // A handler of a key acts only while its stage is played and the key is
  // not done; a zone left taking clicks must count nothing.
  bool InPlay(int stage, const std::string& key) {
    if (work_.stage == stage && !work_.finish && IndexIn(stage - 1, key) >= 0 && !Done(stage, key)) return true;
    eng::Log(name() + ": " + key + " is not in play; nothing changes");
    return false;
  }

  // Sets the scene's look from work_ alone, so it serves both a fresh entry and a stage change in
  // a running scene.
  void SetAll() {
    const int s = work_.stage;
    if (!work_.finish) {
      if (eng::Exists(kCounter)) eng::O(kCounter).param(0, std::to_string(kPerStage - Rec(3).count));
      for (int k = 1; k <= kStages; ++k) Enable(StagePanel(k), k == s);
    }
    for (const char* key : kLists[0]) {
      const bool found = Done(1, key);
      Enable(Spr(key), !found);
      if (found) DeleteIf(Spr(std::string(key) + "_sh"));
      if (eng::Exists(Silhouette(key))) eng::O(Silhouette(key)).alpha(found ? 0 : 1);
    }
    if (s == 1) Centering(false);
    for (const char* k : kLists[1]) {
      const std::string key = k;
      const bool used = Done(2, key);
      // Zones of later items are open too; the order is kept by Stage2Drop, not by the zones.
      Enable(Zone(key), s == 2 && !used);
      if ((s == 2 && used) || s == 3) HoldUse(key);
    }
    // Items are used in list order, so the count is also the index of the next one: with eee and
    // fff used it is 2, and ggg is offered.
    if (s == 2 && Rec(2).count < kPerStage) Enable(Item(kLists[1][size_t(Rec(2).count)]), true);
    if (Done(2, "eee")) DeleteIf(kStaticEee);
    // Must follow the loop above: HoldUse puts the gear's animation at the end of its use, and
    // StaticGear then replaces that with the static sequence.
    if (Done(2, "hhh")) StaticGear();
    for (const char* k : kLists[2]) {
      const bool on = s == 3 && !Done(3, k);
      for (const std::string& obj : {Spr(k), Spr(std::string(k) + "_tr")}) {
        if (!eng::Exists(obj)) continue;
        eng::O(obj).input(on);
        // Before stage 3 the visibility of the pairs is left as it is; within it, matched ones are
        // hidden.
        if (s == 3) eng::O(obj).visible(on);
      }
    }
  }

  // A used item's animation held at its end; an idle sequence it cuts
  // would never clear its busy flag.
  void HoldUse(const std::string& key) {
    if (eng::Exists(UseAnim(key))) eng::O(UseAnim(key)).set_frame("use_" + key, 999);
    if (key == "ggg") valve_busy_ = false;
    if (key == "hhh") gear_busy_ = false;
  }
  void StaticGear() {
    if (eng::Exists(UseAnim("hhh"))) eng::O(UseAnim("hhh")).play("static_hhh");
    gear_busy_ = false;
  }

  // The silhouettes not yet found, evenly spread over the panel.
  void Centering(bool animated) {
    // Dividing by one more than the number left gives equal gaps and a margin at both ends. With
    // nothing found, w is 700 / 5 = 140 and the places are -210, -70, 70 and 210; after one find w
    // is 175 and the rest go to -175, 0 and 175. SetDone must run first, or the silhouette just
    // found would still get a place.
    const double w = kSpread / double(kPerStage + 1 - Rec(1).count);
    int place = 0;
    for (const char* key : kLists[0]) {
      if (Done(1, key) || !eng::Exists(Silhouette(key))) continue;
      const double x = -kSpread / 2 + w * ++place;
      eng::Obj sil(Silhouette(key));
      if (animated)
        sil.animate("x", {{0, 0, {sil.x()}}, {0.3, 0, {x}}});
      else
        sil.x(x);
    }
  }

  void Stage1Find(const std::string& key) {
    if (!InPlay(1, key)) return;
    SetDone(1, key);
    Centering(true);
    const std::string obj = Spr(key);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key, true);
    ld().FxAnmObj(obj, true);
    const std::string sil = Silhouette(key);
    if (Rec(1).count == kPerStage) {
      // The stage's panel goes at the stage change; the last silhouette
      // shrinks on the scene's panel.
      if (eng::Exists(sil) && eng::Exists(kPanel)) {
        // Measured against the new parent before attaching, so that the silhouette keeps its place
        // on screen.
        const eng::Point2 at = eng::O(sil).pos_in(eng::O(kPanel));
        eng::O(sil).attach(eng::O(kPanel));
        eng::O(sil).pos(at.x, at.y);
      }
      // The fourth find is saved by Stage1Changed, together with stage 2. A stored stage 1 with
      // four finds would pass From, yet leave no object to click that could start the change.
      Stage1Win();
    } else {
      Save();
    }
    if (eng::Exists(sil)) eng::O(sil).animate("scale", {{0, 0, {1, 1}}, {0.3, 0, {0, 0}}});
    DeleteIf(obj + "_sh");
  }

  void Stage1Win() {
    SharedLock lock = TakeShared();
    // Moves on before the slide, so InPlay already refuses stage 1 clicks while it runs.
    work_.stage = 2;
    Enable(StagePanel(2), true);
    Enable(Item(kLists[1][0]), true);
    // Without a panel there is no animation to call back, so a delay of the same 0.5 seconds
    // finishes the change and releases the lock.
    if (!eng::Exists(StagePanel(2))) {
      kit::After(0.5, [this, lock] { Stage1Changed(lock); });
      return;
    }
    eng::O(StagePanel(2)).animate("y", {{0, 0, {200}}, {0.5, 0, {0}}});
    // Only one of the two animations carries the callback, so Stage1Changed runs once.
    eng::O(StagePanel(2)).animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}}, [this, lock] { Stage1Changed(lock); });
  }
  void Stage1Changed(SharedLock lock) {
    SetAll();
    Save();
    lock->Release();
  }

  void Stage2Drop(const std::string& key) {
    ld().ShCur(CURSOR_DEFAULT);
    // Only the next item counts, dropped on its own zone.
    StageRec& r = Rec(2);
    // The count is tested before it serves as an index: at 4, during the change to stage 3, it
    // would point past the list. At 1, only fff gets through.
    if (work_.stage != 2 || work_.finish || r.count >= kPerStage || kLists[1][size_t(r.count)] != key) {
      eng::Log(name() + ": " + key + " is not the next item; nothing changes");
      return;
    }
    const std::string item = Item(key), zone = Zone(key);
    if (!eng::Exists(item)) return;
    if (!eng::Exists(zone) || !eng::O(zone).input() || !eng::DropTest(eng::O(item), eng::O(zone), eng::O(zone).parent())) {
      // The engine leaves a dropped object where it fell: the item goes
      // back to its place on the panel for the next try.
      home_.Return(item);
      return;
    }
    SharedLock lock = TakeShared();
    DeleteIf(item);
    // SetDone runs later, in Used, so r.count does not include this item yet. When fff is dropped
    // it is 1 and the next item is index 2, ggg; after hhh there is none.
    if (r.count < kPerStage - 1) {
      const std::string next = Item(kLists[1][size_t(r.count) + 1]);
      Enable(next, true);
      if (eng::Exists(next)) eng::O(next).animate("alpha", {{0, 0, {0}}, {0.4, 0, {1}}});
    }
    // Stays opaque for 0.3 seconds while the use animation starts, then fades out by 0.5 and is
    // deleted. On a later entry SetAll deletes it.
    if (key == "eee" && eng::Exists(kStaticEee))
      eng::O(kStaticEee).animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {0.5, 1, {0}}}, [] {
        if (eng::Exists(kStaticEee)) eng::O(kStaticEee).del();
      });
    kit::Sfx("aud_use_part_ho");
    ld().AnimPlay(UseAnim(key), "use_" + key, [this, key, lock] { Used(key, lock); });
  }

  void Used(const std::string& key, SharedLock lock) {
    if (key == "hhh") StaticGear();
    SetDone(2, key);
    const std::string obj = Spr(key);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key, true);
    // The stage's change holds the input on its own.
    if (Rec(2).count == kPerStage)
      Stage2Win();
    else
      Save();
    lock->Release();
  }

  void Stage2Win() {
    SharedLock lock = TakeShared();
    if (eng::Exists(StagePanel(2))) {
      eng::O(StagePanel(2)).animate("alpha", {{0, 0, {1}}, {0.5, 0, {0}}});
      eng::O(StagePanel(2)).animate("y", {{0, 0, {0}}, {0.5, 0, {200}}});
    }
    Enable(StagePanel(3), true);
    kit::Fade(StagePanel(3), 0, 1, 0.5, [this, lock] {
      // Unlike stage 1, the number changes only after the fade; until then the full count makes
      // Stage2Drop refuse items. It must be set before Save and SetAll, which both read it.
      work_.stage = 3;
      Save();
      SetAll();
      lock->Release();
    });
  }

  // The idle belongs to the time before hhh is used; after that, a click removes kGear instead.
  void IdleGear() {
    if (Done(2, "hhh")) {
      DeleteIf(kGear);
      return;
    }
    if (gear_busy_ || !eng::Exists(UseAnim("hhh"))) return;
    // Cutting the gear's use would leave the scene locked.
    eng::Obj anim(UseAnim("hhh"));
    if (anim.playing() && anim.seq() == "use_hhh") return;
    gear_busy_ = true;
    eng::O(UseAnim("hhh")).play("idle_auto_click_hhh", [this] { gear_busy_ = false; });
  }

  // The reverse of the gear: it answers only once ggg has been used. valve_busy_ keeps further
  // clicks from restarting a running idle.
  void IdleValve() {
    if (!Done(2, "ggg") || valve_busy_ || !eng::Exists(UseAnim("ggg"))) return;
    valve_busy_ = true;
    eng::O(UseAnim("ggg")).play("idle_auto_click_ggg", [this] { valve_busy_ = false; });
  }

  void Stage3Click(const std::string& key, const std::string& obj) {
    if (!InPlay(3, key)) return;
    if (!choice_) {
      kit::Sfx("aud_xx_glow6");
      choice_ = Choice{key, obj};
      if (eng::Exists(Light(obj)))
        eng::O(Light(obj)).animate("alpha", {{0, 0, {0}}, {0.2, 0, {1}}, {0.4, 0, {0}}}, {}, {true, false});
      return;
    }
    // Compared before the keys: the same object also has the same key, and would otherwise match
    // itself.
    if (choice_->obj == obj) {
      LightOff(Light(obj));
      choice_.reset();
      return;
    }
    if (choice_->key == key)
      Match(key);
    else
      Mismatch(obj);
  }

  static void LightOff(const std::string& light) {
    if (!eng::Exists(light)) return;
    // Stopped first, or the running pulse would overwrite the alpha set next.
    eng::O(light).stop_animation("alpha");
    eng::O(light).alpha(0);
  }

  void Match(const std::string& key) {
    // Needs choice_ to name the lit half, so it comes before the reset below.
    LightOff(Light(choice_->obj));
    SetDone(3, key);
    const int count = Rec(3).count;
    if (count == kPerStage) Victory();
    choice_.reset();
    const std::string obj = Spr(key), tr = Spr(key + "_tr");
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key, true);
    ld().FxAnmObj(obj, true);
    if (eng::Exists(tr)) {
      ld().FxBlickAnmObj(tr, false);
      eng::O(tr).animate("alpha", {{0, 0, {1}}, {0.5, 0, {0}}});
      eng::O(tr).input(false);
    }
    if (eng::Exists(kCounter)) eng::O(kCounter).param(0, std::to_string(kPerStage - count));
    // The fourth match is saved by Victory along with finish. Stored without it, the scene would
    // reopen with no pair left to click and nothing to start the victory.
    if (count < kPerStage) Save();
  }

  // Runs as a chain of callbacks: kStatic6 fades for 0.7 seconds, then the text and the victory
  // animation start, and the end of that animation opens the final object. The lock passes through
  // the whole chain.
  void Victory() {
    SharedLock lock = TakeShared();
    kit::Fade(StagePanel(3), 1, 0, 0.55);
    kit::Fade(kStatic6, 1, 0, 0.7, [this, lock] {
      kit::Fade(kLastText, 0, 1, 0.5);
      kit::Sfx("aud_clk_opn_onpanelhoext");
      ld().AnimPlay(kVictory, "victory", [this, lock] {
        work_.finish = true;
        if (eng::Exists(kFinal)) eng::O(kFinal).input(true);
        lock->Release();
        Save();
      });
    });
  }

  void Mismatch(const std::string& obj) {
    // Held for the 1.3 seconds of the first light's colour change. choice_ is cleared just before
    // the release, so the next click starts a new pair. With no light to animate, a delay of the
    // same length does both.
    SharedLock lock = TakeShared();
    const std::string chosen = choice_->obj, first = Light(chosen), second = Light(obj);
    if (eng::Exists(first))
      eng::O(first).animate("color", {{0, 0, {1, 1, 1}}, {0.3, 0, {1, 0, 0}}, {1.0, 0, {1, 0, 0}}, {1.3, 0, {1, 1, 1}}},
                            [this, first, lock] {
                              if (eng::Exists(first))
                                eng::O(first).animate("alpha", {{0, 0, {eng::O(first).alpha()}}, {0.3, 0, {0}}});
                              choice_.reset();
                              lock->Release();
                            });
    else
      kit::After(1.3, [this, lock] {
        choice_.reset();
        lock->Release();
      });
    if (eng::Exists(second)) {
      eng::O(second).color(1, 0, 0);
      eng::O(second).animate("alpha", {{0, 0, {0}}, {0.4, 0, {1}}, {0.8, 0, {0}}}, [second] {
        if (eng::Exists(second)) eng::O(second).color(1, 1, 1);
      });
    }
    for (const std::string& o : {chosen, chosen + "_sh", obj, obj + "_sh"})
      if (eng::Exists(o)) eng::O(o).animate("angle", {{0, 0, {0}}, {0.2, 0, {0.4}}, {0.4, 0, {0}}});
  }

  void FinalFind() {
    // finish opens the final object, and Found closes it once it has been reported.
    if (!work_.finish || Found("mmm")) {
      eng::Log(name() + ": mmm is not in play; nothing changes");
      return;
    }
    DeleteIf(Spr("mmm_sh"));
    if (eng::Exists(kFinal)) eng::O(kFinal).z(1);
    ReportTask(kFinal, "mmm");
  }

  // Each run moves the eye and starts the timer for the next. The target lies on a circle of
  // radius 5 around (761, 348): an angle of 0 gives (766, 348), and a quarter turn gives (761,
  // 343), as the sine is subtracted. The move starts from the eye's present position, so it does
  // not jump.
  void EyeMoving() {
    if (!eng::Exists(kEye)) return;
    const eng::Point2 c = eng::Cursor();
    const double a = ld().Math.AngGip(kEyeX, kEyeY, c.x, c.y).first;
    eng::Obj eye(kEye);
    eye.animate("pos", {{0, 0, {eye.x(), eye.y()}},
                        {kEyeStep, 0, {kEyeX + kEyeReach * std::cos(a), kEyeY - kEyeReach * std::sin(a)}}});
    ld().StartTimer(kEyeTimer, kEyeStep, [this] { EyeMoving(); });
  }

  // One message per target, at its own place in its parent.
  static void Point(const std::string& obj, std::optional<bool> itempanel) {
    if (!eng::Exists(obj)) return;
    Json target = {{"obj_name", obj}, {"pos_x", eng::O(obj).x()}, {"pos_y", eng::O(obj).y()}};
    if (itempanel) target["itempanel"] = *itempanel;
    eng::Send(Command_Effect_ShowHoHint, {{"hint", Json::array({target})}});
  }

  void HintShow() {
    if (work_.finish) {
      Point(kFinal, std::nullopt);
      return;
    }
    const int s = work_.stage;
    // With a half already picked, the hint shows its partner, whichever of the two was clicked
    // first.
    if (s == 3 && choice_) {
      const std::string tr = Spr(choice_->key + "_tr");
      Point(choice_->obj == tr ? Spr(choice_->key) : tr, false);
      return;
    }
    for (const char* k : kLists[size_t(s - 1)]) {
      const std::string key = k;
      // The loop stops at the first task not done; in stage 2 that is also the one item Stage2Drop
      // accepts.
      if (Done(s, key)) continue;
      if (s == 1) {
        Point(Spr(key), false);
        Point(Silhouette(key), true);
      } else if (s == 2) {
        Point(Zone(key), false);
        Point(Item(key), true);
      } else {
        Point(Spr(key), false);
        Point(Spr(key + "_tr"), false);
      }
      return;
    }
  }

  PanelState work_;
  // Empty while no half is picked. It is not part of work_, so a pick is never saved.
  std::optional<Choice> choice_;
  ho::DragHome home_;  // the dragged item's place on the panel
  // Set while the gear's idle plays and cleared by its callback, or by HoldUse and StaticGear when
  // they cut it short.
  bool gear_busy_ = false;
  bool valve_busy_ = false;
  std::array<double, 3> colour_ = {1, 1, 1};
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoOnpanelhoext() { return std::make_unique<Onpanel>(); }

}  // namespace game
