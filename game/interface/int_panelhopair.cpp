/*
 * Runs a hidden-object game in which covers are opened two at a time and the things under them
 * must share a key. InstallPanelHoPair registers operations on the `interface` module, which all
 * work on one PairPanel holding the current try. Open notes each cover and, after the second,
 * leads to Check, which either adds the key to the progress record's `found` list or closes both
 * covers again. PairPanel reaches the widget IntPanelHoPair by name and leaves the drawing to it.
 * The widget counts `found` itself, so the record must be written before the widget is told of a
 * match.
 */
#include "game/interface/int_panelhopair.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/levels/common/held_lock.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kPanel = "int_panelhopair";
constexpr const char* kText = "txt_int_panelhopair";
constexpr const char* kTreeOpen = "assets/levels/common/audio/aud_click_ho_tree_things";
constexpr const char* kTreeClose = "assets/levels/common/audio/aud_ho_tree_things_back";
constexpr const char* kSoundTimer = "tmr_interface_impl_item_ho_pair_open";

// The click sounds of one pair: cover[0] goes with the cover numbered 1, cover[1] with the one
// numbered 2.
struct ClickSound {
  const char* scene;
  const char* key;
  const char* cover[2];
};
constexpr ClickSound kClickSounds[] = {
    {"cachehoext", "aaa", {"aud_click_cachehoext_vase", "aud_click_cachehoext_teddybear"}},
    {"cachehoext", "bbb", {"aud_click_cachehoext_sun", "aud_click_cachehoext_book"}},
    {"cachehoext", "ccc", {"aud_click_cachehoext_christmasbook", "aud_click_cachehoext_plate"}},
    {"cachehoext", "ddd", {"aud_click_cachehoext_curtain", "aud_click_cachehoext_statuette"}},
    {"cachehoext", "eee", {"aud_click_cachehoext_box", "aud_click_cachehoext_shield"}},
    {"cachehoext", "fff", {"aud_click_cachehoext_wreath", "aud_click_cachehoext_binoculars"}},
};

// Plays nothing for a scene or key without a row in the table. The check of `n` keeps `n - 1`
// inside the two-element array.
void ClickSoundOf(const std::string& s, const std::string& k, int n) {
  for (const ClickSound& c : kClickSounds)
    if (s == c.scene && k == c.key && (n == 1 || n == 2)) eng::CallIf("common_impl", "SoundSfx", {c.cover[n - 1]});
}

// Scene "cachehoext", key "aaa" and number 1 give "spr_cachehoext_aaa_1".
std::string Object(const std::string& s, const std::string& k, int n) {
  return "spr_" + s + "_" + k + "_" + std::to_string(n);
}
// Gives names such as "obj_cachehoext_aaa_close_1". Open takes this form apart again by its
// underscores, so the order and number of the parts must stay in step with it, and neither scene
// nor key may hold an underscore.
std::string Cover(const std::string& s, const std::string& k, int n) {
  return "obj_" + s + "_" + k + "_close_" + std::to_string(n);
}
std::string CoverAnim(const std::string& s, const std::string& k, int n) {
  return "anm_" + s + "_anim_open_" + k + "_" + std::to_string(n);
}
// No underscore stands before the number here, unlike in the object names: "anim_open_", "aaa" and
// 1 give "anim_open_aaa1".
std::string Seq(const char* kind, const std::string& k, int n) { return std::string(kind) + k + std::to_string(n); }

constexpr const char* kHold = "int_panelhopair";

void SetInput(const std::string& name, bool on) {
  if (eng::Exists(name)) eng::O(name).input(on);
}
void Delete(const std::string& name) {
  if (eng::Exists(name)) eng::O(name).del();
}
void SetFrame(const std::string& anim, const std::string& seq) {
  if (eng::Exists(anim)) eng::O(anim).set_frame(seq, 0);
}

// The part of the asset path that tells chapters apart. Progress other than "ext" and "scr" gives
// an empty string, so the path then reads plain "assets/levels/level".
std::string ChapterPart() {
  std::string type = CurrentProgress();
  if (type == "ext") return "ext";
  if (type == "scr") return "scr";
  return "";
}

// Keeps empty parts, so "a__b" gives three, and the result has at least one part even for empty
// text. A cover name such as "obj_cachehoext_aaa_close_1" gives five, with the scene at 1, the key
// at 2 and the number at 4.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t to = text.find('_', from);
    parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

class PairPanel : public std::enable_shared_from_this<PairPanel> {
 public:
  // The try that Open fills, Check judges and clears, and Hint reads.
  PairSelection sel;

  void Show(const std::string& s, const eng::Json& list) {
    if (CurrentProgress() == "std") eng::CallIf("interface_impl", "StartHoAchievements", {s});
    // A half-finished try from an earlier show is forgotten here; the covers in the scene are not
    // touched.
    sel = PairSelection();
    std::vector<HoPairTask> tasks;
    if (list.is_array())
      for (const eng::Json& j : list)
        if (auto t = HoPairTask::From(j)) tasks.push_back(*t);
    // Set even when the list is empty or not an array. Hint takes a missing value to mean that no
    // show has happened yet.
    sel.ho_tasks = std::move(tasks);
    eng::CallIf("interface", "WidgetSetVisible", {InterfaceWidget_Inventory, false, true});
    eng::CallIf("interface", "WidgetSetInput", {InterfaceWidget_Inventory, false});
    if (Interface::Present(kPanel)) {
      eng::O(kPanel).active(true).visible(true);
      eng::Call(kPanel, "ShowAnim", {"show"});
    }
  }

  void Hide(const std::string&) {
    eng::CallIf("interface", "WidgetSetVisible", {InterfaceWidget_Inventory, true, true});
    eng::CallIf("interface", "WidgetSetInput", {InterfaceWidget_Inventory, true});
    if (Interface::Present(kPanel)) eng::Call(kPanel, "HideAnim", {"hide"});
    if (CurrentProgress() == "std")
      eng::CallIf("interface_impl", "SaveAchievementsTimers", {eng::CallIf("room", "GetCurrent")});
  }

  // Opens one cover: marks the scene as started, swaps input from the cover to its object, notes
  // the choice and draws the contour. The second cover of a try also brings on Check, once its
  // animation or the timer ends.
  void Open(const std::string& cover, bool no_anim) {
    std::vector<std::string> parts = Split(cover);
    // A name that does not split into five parts gets number 0 and is dropped before anything
    // changes.
    int n = parts.size() == 5 ? eng::ToInt(eng::Value(parts[4]).num(0), 1, 2, 0) : 0;
    if (n == 0) {
      eng::Log("pair panel: " + cover + " is no cover name");
      return;
    }
    const std::string s = parts[1], k = parts[2];
    // Only an existing record is marked. Without one the cover still opens, and the log tells of
    // it.
    if (eng::Json* rec = ProgressRecord(CurrentProgress(), "win_" + s); rec && rec->is_object())
      (*rec)["start"] = 1;
    else
      eng::Log("pair panel: no progress win_" + s);
    SetInput(cover, false);
    // Each path below must release this lock exactly where its waiting ends: at once, after the
    // timer, or after the opening animation.
    SharedLock lock = TakeShared();
    SetInput(Object(s, k, n), true);
    if (s == "tree")
      eng::PlaySound(kTreeOpen, eng::SoundChannel::Effect);
    else
      ClickSoundOf(s, k, n);

    // Read before the count changes, as the callback needs to know which cover of the try this
    // was. The first open moves taskname_pair from 0 to 1, the second from 1 to 2.
    const bool first = sel.taskname_pair == 0;
    const int slot = first ? 0 : 1;
    sel.taskname[slot] = k;
    sel.taskname_num[slot] = n;
    sel.taskname_pair = slot + 1;
    // The callback may outlive the panel, so it holds only a weak pointer. It holds the lock by
    // value, and so can release it even when the panel is gone.
    std::weak_ptr<PairPanel> self = weak_from_this();
    auto after = [self, first, s, no_anim, lock] {
      lock->Release();
      if (auto p = self.lock(); p && !first) p->Check(s, no_anim);
    };
    // Without animation the first cover has nothing to wait for, while the second stays open for
    // 0.5 s before Check may close it.
    if (no_anim) {
      if (first)
        lock->Release();
      else
        eng::CallIf("common_impl", "StartTimer", {0.5, eng::Value(after)});
    } else if (eng::Exists(CoverAnim(s, k, n))) {
      eng::O(CoverAnim(s, k, n)).play(Seq("anim_open_", k, n), after);
    } else {
      after();
    }
    eng::Obj fx("fx_pyrotechnics_items_back_" + std::to_string(slot + 1));
    eng::Obj obj(Object(s, k, n));
    if (fx.exists()) {
      fx.active(true).visible(true);
      if (obj.exists()) {
        // The effect is placed in its parent's space, so the object's position is taken in that
        // space too; an effect without a parent gets the world position.
        eng::Point2 at = fx.parent().exists() ? obj.pos_in(fx.parent()) : obj.world();
        fx.pos(at.x, at.y);
      }
    }
    // The cover number is sent only without animation. Otherwise it is nil, which the widget turns
    // to 0 and leaves out of the picture's name.
    Interface::Forward(kPanel, "SendTask", {s, k, no_anim ? Value(n) : Value(), sel.taskname_pair});
  }

  void Check(const std::string& s, bool no_anim);

  // Brings a scene back to its recorded state: the objects and covers of matched pairs go, their
  // cover animations stand at the first frame of closing, and the widget sets its lights without
  // animating them.
  void Restore(const std::string& s, bool association) {
    for (const std::string& k : MatchedPairs(s)) {
      for (int n : {1, 2}) {
        Delete(Object(s, k, n));
        Delete(Cover(s, k, n));
        SetFrame(CoverAnim(s, k, n), Seq("anim_close_", k, n));
      }
      Delete("anm_" + s + "_anim_glow_" + k);
    }
    Interface::Forward(kPanel, "LoadLights", {s, association});
  }

  // Puts the covers back to their unopened state. The pairs come from the game table, not from the
  // current try, so this also works before a show.
  void Reset(const std::string& s) {
    std::vector<HoPairTask> tasks;
    auto it = G().pair_scenes.find(s);
    if (it == G().pair_scenes.end()) eng::Log("pair panel: no pair list of " + s + " in the game table");
    if (it != G().pair_scenes.end() && it->second.ho_tasks.is_array())
      for (const eng::Json& j : it->second.ho_tasks)
        if (auto t = HoPairTask::From(j)) tasks.push_back(*t);
    if (tasks.size() > IntPanelHoPair::kPairs) tasks.resize(IntPanelHoPair::kPairs);
    for (const HoPairTask& t : tasks)
      for (int n : {1, 2}) {
        SetInput(Object(s, t.key, n), false);
        SetInput(Cover(s, t.key, n), true);
        SetFrame(CoverAnim(s, t.key, n), Seq("anim_open_", t.key, n));
      }
    // Must follow the loop above, which treats matched pairs like the rest. Here they lose their
    // objects and covers again, and the closing frame replaces the opening one.
    for (const std::string& k : MatchedPairs(s))
      for (int n : {1, 2}) {
        Delete(Object(s, k, n));
        Delete(Cover(s, k, n));
        SetFrame(CoverAnim(s, k, n), Seq("anim_close_", k, n));
      }
  }

  // With one cover open the hint points at its partner; otherwise it points at the objects of a
  // random unmatched pair.
  void Hint() {
    if (!sel.ho_tasks) return;
    const std::vector<HoPairTask>& tasks = *sel.ho_tasks;
    std::vector<std::string> objects;
    if (sel.taskname_pair == 1) {
      for (const HoPairTask& t : tasks)
        if (t.key == sel.taskname[0]) {
          // Its partner: every object but the one under the open cover.
          for (size_t i = 0; i < t.objects.size(); ++i)
            if (static_cast<int>(i) + 1 != sel.taskname_num[0]) objects.push_back(t.objects[i]);
          // Object i belongs to cover i + 1. With cover 1 open, index 0 is skipped and index 1 is
          // hinted.
          break;
        }
    } else {
      std::string s = ShortName(eng::CallIf("room", "GetCurrent").str());
      std::vector<std::string> matched = MatchedPairs(s);
      std::vector<const HoPairTask*> open;
      for (const HoPairTask& t : tasks) {
        // A pair counts as done when a found entry contains its key, so no key may be part of
        // another key.
        bool done = std::any_of(matched.begin(), matched.end(),
                                [&](const std::string& f) { return f.find(t.key) != std::string::npos; });
        if (!done) open.push_back(&t);
      }
      // With all pairs matched there is nothing to pick, and the random range below would run from
      // 0 to -1.
      if (open.empty()) return;
      objects = open[eng::RandInt(0, static_cast<int>(open.size()) - 1)]->objects;
    }
    eng::Json hint = eng::Json::array();
    for (const std::string& n : objects) {
      eng::Obj o(n);
      hint.push_back({{"pos_x", o.x()}, {"pos_y", o.y()}, {"obj_name", n}});
    }
    eng::Send(Command_Effect_ShowHoHint, {{"hint", hint}});
  }
};

// Judges a finished try by its two keys. A match is recorded and celebrated, a mismatch undoes
// what Open did, and either way the try is cleared for the next cover.
void PairPanel::Check(const std::string& s, bool no_anim) {
  const std::string k1 = sel.taskname[0], k2 = sel.taskname[1];
  const int n1 = sel.taskname_num[0], n2 = sel.taskname_num[1];
  // The numbers are not compared. Open has already turned off the input of the first cover, which
  // keeps a second click from pairing it with itself.
  if (k1 == k2) {
    if (eng::Json* rec = ProgressRecord(CurrentProgress(), "win_" + s); rec && rec->is_object()) {
      eng::Json& found = (*rec)["found"];
      // The first match of a scene creates the list. The push must come before CompliteTask and
      // the count below, since both read `found`.
      if (!found.is_array()) found = eng::Json::array();
      found.push_back(k1);
    }
    // The timer's name serves as a guard: while an object of that name exists, another match does
    // not play the sound again.
    if (!eng::Exists(kSoundTimer)) {
      eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hide"});
      eng::CallIf("common_impl", "StartTimer", {kSoundTimer, 0});
    }
    Interface::Forward(kPanel, "CompliteTask", {s, k1, no_anim});
    int matched = static_cast<int>(MatchedPairs(s).size());
    // Tests for exactly six, so the dialog is asked for by the match that completes the scene.
    if (matched == IntPanelHoPair::kPairs) eng::CallIf("common_impl", "DialogHo_Show");
    if (s == "cacheho") {
      // This scene may have a callback in the game table, which gets the new number of matched
      // pairs after each match.
      auto it = G().pair_scenes.find("cacheho");
      if (it != G().pair_scenes.end() && it->second.open_casket) it->second.open_casket(matched);
    }
    for (int n : {1, 2}) eng::CallIf("common_impl", "FxAnmObj", {Object(s, k1, n)});
  } else {
    for (const ClickSound& c : kClickSounds) {
      if (s == c.scene && k1 == c.key) eng::CallIf("common_impl", "SoundSfx", {c.cover[0]});
      if (s == c.scene && k2 == c.key) eng::CallIf("common_impl", "SoundSfx", {c.cover[1]});
    }
    // Keeps the lock until the second cover has closed. When nothing is played for that cover no
    // callback will come, so the lock is released directly.
    SharedLock lock = TakeShared();
    if (no_anim) {
      lock->Release();
    } else {
      if (s == "tree") eng::PlaySound(kTreeClose, eng::SoundChannel::Effect);
      const std::string a1 = CoverAnim(s, k1, n1), a2 = CoverAnim(s, k2, n2);
      if (eng::Exists(a1)) eng::O(a1).play(Seq("anim_close_", k1, n1));
      if (eng::Exists(a2))
        eng::O(a2).play(Seq("anim_close_", k2, n2), [lock] { lock->Release(); });
      else
        lock->Release();
    }
    // The reverse of Open: the covers take clicks again and the objects under them do not.
    SetInput(Cover(s, k1, n1), true);
    SetInput(Cover(s, k2, n2), true);
    SetInput(Object(s, k1, n1), false);
    SetInput(Object(s, k2, n2), false);
    Interface::Forward(kPanel, "ClearTask");
  }
  // Only the choice is cleared. The task list stays, as Hint needs it for the rest of the scene.
  sel.taskname = {"", ""};
  sel.taskname_num = {0, 0};
  sel.taskname_pair = 0;
}

// Defines nothing when the `interface` module does not exist, so that module has to be there
// before the install.
void Put(const char* op, std::function<Value(const Args&)> f) {
  if (eng::Module* itf = eng::Mod("interface")) itf->Def(op, eng::Fn(std::move(f)));
}

}  // namespace

// Reads an entry of the form [key, [object, object]]. A missing key rejects the entry with a log
// line; a missing object list leaves it empty, and names that are not strings are skipped.
std::optional<HoPairTask> HoPairTask::From(const eng::Json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    eng::Log("pair panel: a pair entry without its key: " + j.dump());
    return std::nullopt;
  }
  HoPairTask t;
  t.key = j[0].get<std::string>();
  if (j.size() > 1 && j[1].is_array())
    for (const eng::Json& n : j[1])
      if (n.is_string()) t.objects.push_back(n.get<std::string>());
  return t;
}

// Gives the choice only; the task list is left out.
eng::Json PairSelection::json() const {
  return {{"taskname", {taskname[0], taskname[1]}},
          {"taskname_num", {taskname_num[0], taskname_num[1]}},
          {"taskname_pair", taskname_pair}};
}

// Read anew from the progress record on each call, so the panel and the widget agree without
// keeping a count of their own.
std::vector<std::string> MatchedPairs(const std::string& s) {
  return Texts(ProgressRecord(CurrentProgress(), "win_" + s), "found");
}

void InstallPanelHoPair() {
  // The operations share ownership, so the panel lives as long as any of them does. It must be
  // held by a shared_ptr, because Open calls weak_from_this.
  auto panel = std::make_shared<PairPanel>();
  Put("PanelHoPair_Show", [panel](const Args& a) -> Value { return panel->Show(Arg(a, 0).str(), Arg(a, 1).json()), Value(); });
  Put("PanelHoPair_Hide", [panel](const Args& a) -> Value { return panel->Hide(Arg(a, 0).str()), Value(); });
  Put("ItemHoPairOpen",
      [panel](const Args& a) -> Value { return panel->Open(Arg(a, 0).str(), Arg(a, 1).truthy()), Value(); });
  Put("ProcessHoPairStart",
      [panel](const Args& a) -> Value { return panel->Restore(Arg(a, 0).str(), Arg(a, 1).truthy()), Value(); });
  Put("PanelHoPairHintShow", [panel](const Args&) -> Value { return panel->Hint(), Value(); });
  Put("PanelHoPairEffect_ResetState", [panel](const Args& a) -> Value { return panel->Reset(Arg(a, 0).str()), Value(); });
  Put("panelhopair", [panel](const Args&) -> Value { return panel->sel.json(); });
}

// --- the widget -------------------------------------------------------------------

IntPanelHoPair::IntPanelHoPair() : WidgetCore("int_panelhopair") {
  Def("ShowAnim", this, &IntPanelHoPair::ShowAnim);
  Def("HideAnim", this, &IntPanelHoPair::HideAnim);
  // Wrapped by hand to accept a nil cover, which becomes 0, and a missing count, which becomes 1.
  Def("SendTask", eng::Fn([this](const Args& a) -> Value {
        SendTask(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).is_nil() ? 0 : Arg(a, 2).integer(), Arg(a, 3).integer(1));
        return {};
      }));
  Def("ClearTask", this, &IntPanelHoPair::ClearTask);
  Def("CompliteTask", this, &IntPanelHoPair::CompliteTask);
  Def("CompliteTask_end", this, &IntPanelHoPair::CompliteTask_end);
  Def("AnimLights", this, &IntPanelHoPair::AnimLights);
  Def("LoadLights", this, &IntPanelHoPair::LoadLights);
}

void IntPanelHoPair::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  Listen(eng::msg::kTextureUpdate, [](eng::Json&) {});
  // Starts at the lower position, from which ShowAnim slides the panel up.
  root().y(MOVE_ANIM_POS_Y_BOT);
}

// Slides from y 845 to 691 in 0.5 s. The end handler finds the widget by name instead of keeping
// `this`, so it holds no pointer to a widget that may be gone.
void IntPanelHoPair::ShowAnim(const std::string& id) {
  root().active(true).visible(true);
  Record(id);
  std::string self = name();
  root().animate(eng::ch::kY, {{0, 2, {MOVE_ANIM_POS_Y_BOT}}, {MOVE_ANIM_TIME, 2, {MOVE_ANIM_POS_Y_TOP}}},
                 [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

void IntPanelHoPair::HideAnim(const std::string& id) {
  // Removes the contours of an unfinished try and brings the text back before the panel slides
  // down.
  ClearTask();
  Record(id);
  std::string self = name();
  root().animate(eng::ch::kY, {{0, 1, {MOVE_ANIM_POS_Y_TOP}}, {MOVE_ANIM_TIME, 1, {MOVE_ANIM_POS_Y_BOT}}},
                 [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

// Shows the contour of an opened object in holder 1 or 2, as `count` says, and hides the text that
// shares the space.
void IntPanelHoPair::SendTask(const std::string& s, const std::string& key, int cover, int count) {
  eng::Obj holder("obj_int_panelhopair_" + std::to_string(count));
  if (!holder.exists()) return;
  std::string sprite = "spr_int_panelhopair_" + std::to_string(count);
  // The sprite's name is used again in each try, so an earlier one has to go before the new one is
  // made.
  Delete(sprite);
  // In chapter "ext", scene "cachehoext" and key "aaa" give
  // "assets/levels/levelext/ho_cachehoext/aaa_contour"; with cover 2 the last part is
  // "aaa2_contour".
  std::string res = "assets/levels/level" + ChapterPart() + "/ho_" + s + "/" + key +
                    (cover > 0 ? std::to_string(cover) : "") + "_contour";
  eng::Obj c = eng::Create(eng::Kind::Sprite, sprite, holder);
  c.input(false).alpha(0).res(res);
  c.animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.2, 0, {1}}});
  if (eng::Exists(kText)) {
    // CompliteTask may still be fading the text in; without the stop that animation would go on
    // and overrule the zero alpha.
    eng::O(kText).stop_animation(eng::ch::kAlpha);
    eng::O(kText).alpha(0);
  }
}

void IntPanelHoPair::ClearTask() {
  Delete("spr_int_panelhopair_1");
  Delete("spr_int_panelhopair_2");
  if (eng::Exists(kText)) {
    eng::O(kText).stop_animation(eng::ch::kAlpha);
    eng::O(kText).alpha(1);
  }
}

// With two pairs matched the text gets the number 4. From six matches on it is blank.
void IntPanelHoPair::RemainingText(const std::string& s, bool association) {
  eng::Obj t(kText);
  if (!t.exists()) return;
  int r = kPairs - static_cast<int>(MatchedPairs(s).size());
  if (r <= 0) {
    t.text("");
    return;
  }
  t.text(association ? "str_int_panelhopair_associations" : "str_int_panelhopair");
  t.param(0, std::to_string(r));
}

// Lights only the lamp of the newest match: the third match fades in lamp 3. It relies on the
// match already being in `found`.
void IntPanelHoPair::AnimLights(const std::string& s) {
  int m = static_cast<int>(MatchedPairs(s).size());
  eng::Obj light("spr_int_panelhopair_check_light_" + std::to_string(m));
  if (!light.exists()) return;
  light.animate(eng::ch::kAlpha, {{0, 0, {light.alpha()}}, {0.5, 0, {1}}});
  eng::Obj fx("fx_panelhopair_fx_light");
  if (fx.exists()) {
    eng::Point2 at = fx.parent().exists() ? light.pos_in(fx.parent()) : light.world();
    fx.pos(at.x, at.y);
    fx.fx_start();
  }
}

// Slides the two holders together, fades the contours and brings in the new count. The hold taken
// here lasts until CompliteTask_end.
void IntPanelHoPair::CompliteTask(const std::string& s, const std::string&, bool association) {
  HoldAs(kHold);
  AnimLights(s);
  std::string self = name();
  for (int i : {1, 2}) {
    eng::Obj holder("obj_int_panelhopair_" + std::to_string(i));
    if (!holder.exists()) continue;
    double from = i == 1 ? -kHolderX : kHolderX;
    eng::Handler arrived;
    // Only the second holder carries the handlers, so the effect and the clean-up each run once
    // for the pair.
    if (i == 2)
      arrived = [] {
        eng::Obj fx("fx_int_panelhopair_complite");
        if (fx.exists()) fx.active(true).fx_start();
      };
    holder.animate(eng::ch::kX, {{0, 0, {from}}, {0.4, 0, {0}}}, arrived);
    eng::Obj contour("spr_int_panelhopair_" + std::to_string(i));
    if (!contour.exists()) continue;
    eng::Handler end;
    if (i == 2) end = [self] { eng::CallIf(self, "CompliteTask_end"); };
    // The contour stays opaque during the 0.4 s slide and fades from 0.4 to 0.8.
    contour.animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.4, 0, {1}}, {0.8, 0, {0}}}, end);
  }
  // Without the second contour no end handler was attached, so the hold has to be freed here.
  if (!eng::Exists("spr_int_panelhopair_2")) CompliteTask_end();
  RemainingText(s, association);
  // Keeps the text hidden until the contours are gone at 0.8 s, then fades it in by 1.3.
  if (eng::Exists(kText)) eng::O(kText).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.8, 0, {0}}, {1.3, 0, {1}}});
}

// Frees the hold and returns the holders to 170 left and right of the middle, ready for the next
// try.
void IntPanelHoPair::CompliteTask_end() {
  FreeHold(kHold);
  if (eng::Exists("obj_int_panelhopair_1")) eng::O("obj_int_panelhopair_1").x(-kHolderX);
  if (eng::Exists("obj_int_panelhopair_2")) eng::O("obj_int_panelhopair_2").x(kHolderX);
  Delete("spr_int_panelhopair_1");
  Delete("spr_int_panelhopair_2");
}

// Sets all lamps at once: with two matches, lamps 1 and 2 are lit and 3 to 6 are dark.
void IntPanelHoPair::LoadLights(const std::string& s, bool association) {
  int m = static_cast<int>(MatchedPairs(s).size());
  for (int i = 1; i <= kPairs; ++i) {
    eng::Obj light("spr_int_panelhopair_check_light_" + std::to_string(i));
    if (light.exists()) light.alpha(i <= m ? 1 : 0);
  }
  RemainingText(s, association);
}

}  // namespace game
