/*
 * Runs a hidden-object scene as a fixed chain of twelve tasks, in which clicking an object
 * alternates with dragging an item from the panel onto a zone. The record's state holds the
 * current task and the skull face on show; some tasks demand a certain face, which the player
 * turns to with two buttons. A find is reported and Next animates the handover for 1.5 s; the
 * timer at its end saves the new task index and brings the next task into play. RestoreLook
 * rebuilds the scene from the saved state, and shared locks span the animations.
 */
#include "game/levels/levelext/ho_magicskullsext/ho_magicskullsext.h"

#include <array>
#include <utility>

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

// Clk is solved by clicking an object in the scene, Use by dropping the task's panel item on its
// zone. None closes the last row, which has no successor.
enum class Kind { None, Clk, Use };

struct Task {
  int n;
  const char* key;
  Kind kind;
  const char* next;
  Kind next_kind;
  int face;  // the skull face the task needs; 0: any
};

// Rows stand in the order of n, since At takes row n - 1, and next repeats the key of the
// following row. Clk and Use must alternate, because Next answers a click with a flying item and a
// use with a flying task text. Row 3, for example, wants a click on "ddd" while face 3 shows, then
// sends the item "bbb" to the panel. A longer chain needs kTasks raised with it, as that bounds
// both At and the saved index.
constexpr Task kChain[] = {
    {1, "lll", Kind::Clk, "aaa", Kind::Use, 0},  {2, "aaa", Kind::Use, "ddd", Kind::Clk, 1},
    {3, "ddd", Kind::Clk, "bbb", Kind::Use, 3},  {4, "bbb", Kind::Use, "jjj", Kind::Clk, 0},
    {5, "jjj", Kind::Clk, "ccc", Kind::Use, 0},  {6, "ccc", Kind::Use, "kkk", Kind::Clk, 0},
    {7, "kkk", Kind::Clk, "fff", Kind::Use, 1},  {8, "fff", Kind::Use, "eee", Kind::Clk, 0},
    {9, "eee", Kind::Clk, "hhh", Kind::Use, 1},  {10, "hhh", Kind::Use, "iii", Kind::Clk, 0},
    {11, "iii", Kind::Clk, "ggg", Kind::Use, 3}, {12, "ggg", Kind::Use, "", Kind::None, 1},
};
constexpr int kTasks = 12;
constexpr int kFaces = 3;
// Seconds a handover takes. Next's animations and timer share it with the locks in ClickFind and
// UseEnd, so input stays held for as long as the next task is on its way.
constexpr double kT = 1.5;

constexpr const char* kRoot = "ho_magicskullsext";
constexpr const char* kText = "txt_magicskullsext_task";
constexpr const char* kPanel = "obj_magicskullsext_taskpanel";
constexpr const char* kPivot = "obj_magicskullsext_taskpanel_pivot";
constexpr const char* kSecond = "spr_magicskullsext_iii_dop_1";
constexpr const char* kBlick = "fx_private_collectblick";
constexpr const char* kBlickTimer = "tmr_private_collectblick";

std::string N(int n) { return std::to_string(n); }
// Both kinds of task have such an object: a Clk task is clicked on it, and a Use task raises and
// reports it in UseEnd.
std::string Object(const std::string& key) { return "spr_magicskullsext_" + key; }
std::string Item(const std::string& key) { return "spr_magicskullsext_tr_" + key; }
std::string Glow(const std::string& key) { return Item(key) + "_add"; }
std::string Zone(const std::string& key) { return "obj_magicskullsext_use_" + key; }
std::string UseAnim(const std::string& key) { return "anm_magicskullsext_anm_use_" + key; }
std::string Lamp(int n) { return "spr_magicskullsext_light_lamp_" + N(n); }
std::string Face(int s) { return "obj_magicskullsext_skull_" + N(s); }
std::string Button(int b) { return "spr_magicskullsext_button" + N(b) + "tr"; }
std::string ButtonLight(int b) { return "spr_magicskullsext_button_light" + N(b) + "tr"; }

// Clamps instead of failing: 0 gives task 1 and 13 gives task 12.
const Task& At(int n) { return kChain[n < 1 ? 0 : n > kTasks ? kTasks - 1 : n - 1]; }

// Like the helpers below, passes over a missing object. Deactivate relies on this, since Drop has
// already deleted the item of a task just solved.
void Hidden(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).enable(false);
}
void Shown(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).enable(true).alpha(1);
}
void Alpha(const std::string& obj, double a) {
  if (eng::Exists(obj)) eng::O(obj).alpha(a);
}
void Input(const std::string& obj, bool on) {
  if (eng::Exists(obj)) eng::O(obj).input(on);
}
void Animate(const std::string& obj, const char* channel, eng::KeyList keys) {
  if (eng::Exists(obj)) eng::O(obj).animate(channel, std::move(keys));
}
// Where obj lies in the frame of another object; (0, 0) when either is missing.
eng::Point2 In(const std::string& obj, const std::string& frame) {
  return eng::Exists(obj) && eng::Exists(frame) ? eng::O(obj).pos_in(eng::O(frame)) : eng::Point2{};
}

class Skulls : public ho::Frame {
 public:
  Skulls() : ho::Frame(*ho::SceneRow("magicskullsext")) {
    Def("clk_hint", [this](const Args&) -> Value { return Hint(), Value(); });
  }

 protected:
  void SetUp() override {
    // OnceSetUp colours the task text from these values, so they must be read first; a missing
    // channel falls back to 1.
    const Json c = intf().taskpanel_impl.GetTaskColors().json();
    colour_ = {Num(&c, "color_r", 1), Num(&c, "color_g", 1), Num(&c, "color_b", 1)};
  }

  void OnceSetUp() override {
    // Handlers are bound for the whole chain at once, with input off; Activate brings a task into
    // play when its turn comes. The handlers capture the number n, and InPlay checks it again at
    // the click or drop.
    for (const Task& t : kChain) {
      const int n = t.n;
      if (t.kind == Kind::Clk) {
        if (!eng::Exists(Object(t.key))) continue;
        eng::O(Object(t.key)).input(false).on(eng::Ev::Down, [this, n] { ClickFind(n); });
        continue;
      }
      const std::string item = Item(t.key), glow = Glow(t.key);
      if (!eng::Exists(item)) continue;
      eng::O(item)
          .input(false)
          .drag(true)
          .on(eng::Ev::Enter, [glow] {
            ld().ShCur(CURSOR_GET);
            Alpha(glow, 1);
          })
          .on(eng::Ev::Leave, [glow] {
            ld().ShCur(CURSOR_DEFAULT);
            Alpha(glow, 0);
          })
          .on(eng::Ev::DragStart, [this, item] {
            ld().ShCur(CURSOR_NULL);
            kit::Sfx("reserved/aud_take_inventory");
            home_.Take(item);
          })
          .on(eng::Ev::Drop, [this, n] { Drop(n); });
    }
    // The second area of the spider hangs under it, so it takes clicks only
    // while the spider does; its input flag stays the scene data's.
    if (eng::Exists(kSecond)) eng::O(kSecond).on(eng::Ev::Down, [this] { ClickFind(11); });
    for (int b = 1; b <= 2; ++b) {
      if (!eng::Exists(Button(b))) continue;
      const std::string light = ButtonLight(b);
      // Both buttons start with input on, but ApplyFace then closes the one that would lead past
      // the first or last face.
      eng::O(Button(b))
          .input(true)
          .on(eng::Ev::Down, [this, b] { TurnSkull(b); })
          .on(eng::Ev::Enter, [light] {
            Alpha(light, 1);
            ld().ShCur(CURSOR_HAND);
            kit::Sfx("aud_mmg_clk10");
          })
          .on(eng::Ev::Leave, [light] {
            Alpha(light, 0);
            ld().ShCur(CURSOR_DEFAULT);
          });
    }
    if (eng::Exists(kText)) eng::O(kText).color(colour_[0], colour_[1], colour_[2]);
  }

  Json BeginState() override { return {{"skull_state", 2}, {"task_index", 1}}; }

  bool StateOk(const Json& s) override {
    return ho::FieldIn(s, "skull_state", 1, kFaces) && ho::FieldIn(s, "task_index", 1, kTasks);
  }

  // Past tasks are put straight into their solved look and the current one is activated. With
  // index 3 saved and "ddd" already found, the loop moves the index to 4, so tasks 1 to 3 are
  // closed and task 4 opens.
  void RestoreLook() override {
    const int saved = Index();
    int n = saved;
    // A record saved between a find and the end of its transition: the
    // transition ends now, so the find is neither lost nor made twice.
    while (n < kTasks && Found(At(n).key)) Write("task_index", ++n);
    // The first handover was cut off before its timer could show the tip, so it is shown here.
    if (saved == 1 && n == 2) Tip();
    for (int i = 1; i < n; ++i) Deactivate(i);
    Activate(n);
  }

 private:
  const Json* Saved() {
    Json* rec = Record();
    const Json* s = rec ? Find(*rec, {"state"}) : nullptr;
    return s && s->is_object() ? s : nullptr;
  }
  // The fallbacks here and in SkullFace, task 1 and face 2, match BeginState, so a record without
  // a state reads like a fresh one.
  int Index() { return Int(Saved(), "task_index", 1, kTasks, 1); }
  int SkullFace() { return Int(Saved(), "skull_state", 1, kFaces, 2); }
  // Written in place; a record that lost its state (a replay's reset) stays so.
  void Write(const char* field, int v) {
    Json* rec = Record();
    Json* s = rec ? Find(*rec, {"state"}) : nullptr;
    if (s && s->is_object()) (*s)[field] = v;
  }

  // The task is current, its face shown and its find not yet made.
  bool InPlay(int n) {
    const Task& t = At(n);
    return n == Index() && (t.face == 0 || t.face == SkullFace()) && !Found(t.key);
  }

  void Tip() {
    if (type() != "scr") eng::CallIf("levelext", "tutorial_newho3_2.first");
  }

  // Gives a solved task its final look without animation, both after a handover and on restore.
  // Frame 999 stands for the end of the use animation.
  void Deactivate(int n) {
    const Task& t = At(n);
    if (t.kind == Kind::Clk) {
      Hidden(Object(t.key));
      DeleteIf(Object(t.key) + "_sh");
    } else {
      if (eng::Exists(UseAnim(t.key))) eng::O(UseAnim(t.key)).set_frame(std::string("use_") + t.key, 999);
      for (const std::string& o : {Zone(t.key), Item(t.key), Glow(t.key)}) Hidden(o);
    }
    Alpha(Lamp(n), 1);
  }

  // The task index must already be saved as n, because ApplyFace at the end compares the tasks
  // with Index() and would switch off a face-bound task that is not current. The text shows for
  // Clk tasks alone; for a Use task the item on the panel is the clue.
  void Activate(int n) {
    const Task& t = At(n);
    Alpha(kText, t.kind == Kind::Clk ? 1 : 0);
    if (t.kind == Kind::Clk) {
      if (eng::Exists(kText)) eng::O(kText).text(std::string("tsk_magicskullsext_") + t.key);
      Input(Object(t.key), true);
    } else {
      Shown(Zone(t.key));
      Shown(Item(t.key));
    }
    ApplyFace(SkullFace());
  }

  void ApplyFace(int s) {
    Input(Button(1), s > 1);
    Input(Button(2), s < kFaces);
    for (int f = 1; f <= kFaces; ++f) {
      if (!eng::Exists(Face(f))) continue;
      eng::Obj face = eng::O(Face(f));
      if (f == s) {
        if (eng::Exists(kRoot)) face.attach(eng::O(kRoot));
        face.enable(true).alpha(1);
      } else {
        face.enable(false);
        // A hidden face also leaves the root; the parent test skips one that is already detached.
        if (face.parent().name() == kRoot) face.detach();
      }
    }
    const int current = Index();
    // Tasks bound to a face are set both ways, which can undo the input Activate has just given.
    // Task 3 needs face 3: at face 2 "ddd" takes no clicks, and turning to 3 opens it. Tasks with
    // face 0 are left as they are.
    for (const Task& t : kChain)
      if (t.face != 0) Input(t.kind == Kind::Clk ? Object(t.key) : Zone(t.key), t.face == s && t.n == current);
  }

  // Button 1 steps down and button 2 steps up. From face 2, button 1 leads to face 1, where
  // ApplyFace closes it.
  void TurnSkull(int b) {
    const int s = SkullFace() + (b == 1 ? -1 : 1);
    // The buttons' input keeps the face in range; a stray call must not
    // write a face that the saved-state check would throw away with the chain.
    if (s < 1 || s > kFaces) {
      eng::Log("ho_magicskullsext: no face " + N(s) + " to turn to");
      return;
    }
    Write("skull_state", s);
    ApplyFace(s);
    kit::Sfx("aud_clk_knobext");
    SharedLock lock = TakeShared();
    if (eng::Exists(Button(b)))
      eng::O(Button(b)).animate("alpha", {{0, 0, {1}}, {0.2, 0, {0.6}}, {0.4, 0, {1}}}, [lock] { lock->Release(); });
  }

  void ClickFind(int n) {
    if (!InPlay(n)) return;
    const std::string obj = Object(At(n).key);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, At(n).key, true);
    Next(n);
    ld().FxAnmObj(obj);
    SharedLock lock = TakeShared();
    ld().StartTimer(kT, [lock] { lock->Release(); });
  }

  // A drop counts when the item lies on the zone, the zone takes input and the task is in play.
  // The zone's input carries the face condition set by ApplyFace.
  void Drop(int n) {
    ld().ShCur(CURSOR_DEFAULT);
    const Task& t = At(n);
    const std::string item = Item(t.key), zone = Zone(t.key);
    if (!eng::Exists(item) || !eng::Exists(zone)) return;
    const bool on_zone = eng::DropTest(eng::O(item), eng::O(zone), eng::O(zone).parent());
    if (!on_zone || !eng::O(zone).input() || !InPlay(n)) {
      // Back in its place on the panel for the next try.
      home_.Return(item);
      return;
    }
    // The lock travels through the animation into UseEnd, so nothing else can be started between
    // the drop and the handover.
    SharedLock lock = TakeShared();
    eng::O(item).del();
    kit::Sfx("aud_mmg_menter3");
    ld().AnimPlay(UseAnim(t.key), std::string("use_") + t.key, [this, n, lock] { UseEnd(n, lock); });
  }

  void UseEnd(int n, SharedLock lock) {
    const std::string key = At(n).key, obj = Object(key);
    kit::Sfx("reserved/aud_hide");
    Next(n);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    // The last task has no handover to wait for, so its lock goes at once.
    if (n < kTasks)
      ld().StartTimer(kT, [lock] { lock->Release(); });
    else
      lock->Release();
    ReportTask(obj, key, true);
  }

  // The transition after task n: the next task flies onto the panel.
  void Next(int n) {
    // The index stays at 12 after the last task, the highest value StateOk accepts.
    if (n >= kTasks) return;
    const Task& t = At(n);
    const std::string next = t.next;
    if (t.kind == Kind::Clk) {
      const std::string found = Object(t.key), item = Item(next);
      Animate(kText, "alpha", {{0, 0, {1}}, {kT / 2, 0, {0}}});
      // The text regains full scale at 0.85 s, when its alpha has been 0 since 0.75 s, so it is
      // ready for later use without being seen to grow.
      Animate(kText, "scale", {{0, 0, {1, 1}}, {kT / 2, 0, {0, 0}}, {kT / 2 + 0.1, 0, {1, 1}}});
      if (eng::Exists(item)) {
        // The item's resting place is read before the animation moves it. The flight starts at the
        // found object, measured in the pivot's frame, while the sparkle below uses the panel's
        // frame.
        const eng::Point2 h{eng::O(item).x(), eng::O(item).y()}, p = In(found, kPivot);
        // The hop leans towards the middle: from x = 700 it peaks at 634, from x = 300 at 366.
        const double d = p.x > 512 ? -66 : 66;
        Animate(item, "pos", {{0, 0, {p.x, p.y}}, {kT / 2, 3, {p.x + d, p.y - 66}}, {kT, 3, {h.x, h.y}}});
        Animate(item, "alpha", {{0, 0, {0}}, {0.3, 0, {0.6}}, {kT, 0, {1}}});
        Animate(item, "scale", {{0, 0, {0, 0}}, {kT / 2, 0, {1.5, 1.5}}, {kT, 0, {1, 1}}});
      }
      Animate(Glow(next), "alpha", {{0, 0, {0}}, {0.3, 0, {1}}, {kT, 0, {0}}});
      Blick(In(found, kPanel));
    } else {
      const eng::Point2 p = In(Zone(t.key), kPanel);
      if (eng::Exists(kText)) {
        const eng::Point2 h{eng::O(kText).x(), eng::O(kText).y()};
        eng::O(kText).text("tsk_magicskullsext_" + next);
        Animate(kText, "pos", {{0, 0, {p.x, p.y}}, {kT / 2, 2, {p.x, p.y - 30}}, {kT, 1, {h.x, h.y}}});
        Animate(kText, "scale", {{0, 0, {0, 0}}, {kT / 2, 0, {1.5, 1.5}}, {kT, 0, {1, 1}}});
        Animate(kText, "alpha", {{0, 0, {0}}, {kT / 2, 0, {1}}});
      }
      Blick(p);
    }
    Animate(Lamp(n), "alpha", {{0, 0, {0}}, {kT, 0, {1}}});
    ld().StartTimer(kT, [this, n] {
      // Saving comes before Activate, which reads the index back through ApplyFace. With the old
      // index a face-bound next task would stay closed to input.
      Write("task_index", n + 1);
      if (n == 1) Tip();
      Deactivate(n);
      Activate(n + 1);
    });
  }

  // The panel's sparkle at a point of its frame.
  void Blick(eng::Point2 p) {
    DeleteIf(kBlick);
    if (!eng::Exists(kPanel)) return;
    eng::Obj fx = eng::Create(eng::Kind::Particles, kBlick, eng::O(kPanel));
    if (!fx.exists()) return;
    fx.res("assets/interface/resources/effects_ho_fly2").active(true).visible(true).input(false).z(66).blend(2).pos(p.x, p.y);
    fx.fx_start();
    // The timer deletes the sparkle by name, so an earlier one still running would cut this new
    // sparkle short.
    DeleteIf(kBlickTimer);
    ld().StartTimer(kBlickTimer, 1, [] {
      if (eng::Exists(kBlick)) eng::O(kBlick).del();
    });
  }

  // A wrong face comes first: with face 3 shown and face 1 needed, the hint points at button 1,
  // and again after the first turn. Once the face fits, a Clk task shows its object and a Use task
  // both the zone and the panel item.
  void Hint() {
    const Task& t = At(Index());
    const int s = SkullFace();
    if (t.face != 0 && t.face != s) {
      HintShow(Button(s > t.face ? 1 : 2));
    } else if (t.kind == Kind::Clk) {
      HintShow(Object(t.key));
    } else {
      HintShow(Zone(t.key));
      HintShow(Item(t.key), true);
    }
  }

  // One target at its own position (the scene data hangs the scene's
  // targets directly under the root at the field's origin).
  static void HintShow(const std::string& obj, bool itempanel = false) {
    if (!eng::Exists(obj)) return;
    Json target = {{"obj_name", obj}, {"pos_x", eng::O(obj).x()}, {"pos_y", eng::O(obj).y()}};
    if (itempanel) target["itempanel"] = true;
    eng::Send(Command_Effect_ShowHoHint, {{"hint", Json::array({target})}});
  }

  std::array<double, 3> colour_ = {1, 1, 1};
  ho::DragHome home_;  // the dragged item's place on the panel
};

}  // namespace

// The class stays local to this unit; the caller owns the scene through the general module type.
std::unique_ptr<eng::Module> MakeHoMagicskullsext() { return std::make_unique<Skulls>(); }

}  // namespace game
