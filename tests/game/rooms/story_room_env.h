// The real main story on stand-ins, entered at one room with every event
// before a given one done, as a save at that point of the story holds them.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/levelext.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace rmtest {

// The buttons a player presses on the HUD and in the dialogs.
inline constexpr const char* kHudSkip = "obj_int_button_skip_button";
inline constexpr const char* kHudReset = "obj_int_button_reset";
inline constexpr const char* kHudHint = "obj_int_button_hint_button";
inline constexpr const char* kWonClose = "obj_int_dialog_ho_button";
inline constexpr const char* kVideoSkip = "obj_int_dialog_video_skip";
inline constexpr const char* kTalkSkip = "obj_int_dialog_character_skip";
inline constexpr const char* kStorySkip = "obj_int_dialog_story_skip";
// A press anywhere on a talk's or a story page's field goes on.
inline constexpr const char* kTalkContinue = "obj_int_dialog_character_input";
inline constexpr const char* kStoryContinue = "obj_int_dialog_story_input";

struct StoryRoom : qvtest::GameEnv {
  // The main story by default; the bonus chapter is ("levelext", "ext").
  explicit StoryRoom(std::string level = "level", std::string type = "std", const std::string& platform = "")
      : qvtest::GameEnv(OnPlatform(platform), true, qvtest::kStoryLevels), level(std::move(level)), type(std::move(type)) {}
  static eng::EngineOptions OnPlatform(const std::string& platform) {
    eng::EngineOptions opt = qvtest::Options("");
    if (!platform.empty()) opt.platform.name = platform;
    return opt;
  }

  std::string level, type;
  // Runs on the prepared record just before Enter loads it.
  std::function<void()> before_load;
  eng::Json& Progress() { return save()["progress"][type]; }
  // Every event before `upto` in the story's order done, then `also`
  // (done) and `undo` (not done), and `room` entered.
  void Enter(const std::string& room, const std::string& upto, const std::vector<std::string>& also = {},
             const std::vector<std::string>& undo = {}, bool settle = true) {
    StartLevel();
    // The main story is running now: the bonus chapter's list is its own.
    const std::vector<std::string> names = level == "levelext" ? game::BonusProgressNames() : game::G().progress_names;
    for (const std::string& ev : names) {
      if (ev == upto) break;
      Progress()[ev] = {{"done", 1}, {"start", 1}};
    }
    for (const std::string& ev : also) Progress()[ev] = {{"done", 1}, {"start", 1}};
    for (const std::string& ev : undo) Progress()[ev] = {{"done", 0}, {"start", 0}};
    Progress()["common"]["currentroom"] = room;
    if (before_load) before_load();
    Reload(settle);
  }
  // A quit at this frame: the progress as the closing writes it.
  eng::Json Quit() {
    eng::Send(eng::msg::kAppClosing);
    return Progress();
  }
  // A new run on what a quit left, entered at its saved room.
  void Resume(const eng::Json& progress) {
    before_load = [this, progress] { Progress() = progress; };
    const eng::Json& room = progress["common"]["currentroom"];
    Enter(room.is_string() ? room.get<std::string>() : "", "");
  }
  // A level load; without settling, its frames are left to the test.
  void Reload(bool settle = true) {
    game::Common::Get()->LevelSwitch(level, {});
    if (settle) Settle();
  }
  bool Done(const std::string& ev) { return game::cmn().IsEventDone(ev); }
  std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }
  std::string Zoom() { return game::Common::Get() ? game::Common::Get()->GetCurrentSubRoom() : ""; }
  // A zoom-in opened as the player opens it: a click where the hit test
  // finds its gate.
  void OpenZoom(const std::string& gate) {
    EXPECT_EQ(qvtest::PressOn(engine(), gate), gate) << "the click on the gate";
    Settle();
  }
  void CloseZoom() {
    if (game::CommonImpl* impl = game::CommonImpl::Get()) impl->CloseSubRoom();
    Settle();
  }
  bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }
  // The item stands in the inventory bar.
  bool InBar(const std::string& item) {
    if (auto* bar = engine().modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& e : bar->objects())
        if (e.name == item) return true;
    return false;
  }
  // How many of the bar's slots hold the item.
  int Count(const std::string& item) {
    int n = 0;
    if (auto* bar = engine().modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& e : bar->objects()) n += e.name == item ? 1 : 0;
    return n;
  }
  bool On(const std::string& o) {
    return eng::Exists(o) && eng::O(o).visible() && eng::O(o).input() && eng::O(o).active();
  }
  // Drags the item from the bar and drops it on the target, as a player's
  // pointer does.
  void DragOn(const std::string& item, const std::string& target, bool settle = true) {
    ASSERT_TRUE(eng::Exists(target)) << target;
    DragTo(item, qvtest::MiddleOf(engine(), target), settle);
  }
  // The same, dropped at a point of the world.
  void DragTo(const std::string& item, eng::Point2 to, bool settle = true) {
    eng::Call("int_inventory", "SetAutohide", {false, true});
    eng::CallIf("interface", "InventoryShowObject", {item});
    Settle(3);
    ASSERT_TRUE(InBar(item)) << item;
    const eng::Point2 at = qvtest::MiddleOf(engine(), item);
    eng::Input& in = engine().input();
    in.MoveTo(at);
    in.DragStart(*engine().scene().Find(item));
    for (int k = 1; k <= 20; ++k) {
      in.Move({at.x + (to.x - at.x) * k / 20, at.y + (to.y - at.y) * k / 20});
      engine().Frame();
    }
    in.Release(to);
    if (settle) Settle();
  }
  // A compound item opened from the bar by a press, the bar brought to it
  // as a player brings it; the view shown after ("" when the item is not
  // there to press).
  std::string OpenView(const std::string& item) {
    if (!ShowInBar(item)) return "";
    Press(item);
    return eng::CallIf("interface", "GetCurrentComplexInv").str();
  }
  // The item brought into view as a player brings it: the bar pinned open
  // by its lock button where it hides itself, then paged by its arrows;
  // whether a press now finds the item.
  bool ShowInBar(const std::string& item) {
    if (eng::CallIf("int_inventory", "GetAutohide").truthy()) {
      if (qvtest::PressOn(engine(), "obj_int_button_lock", 3) != "obj_int_button_lock") return false;
    }
    for (int i = 0; i < 32 && InBar(item) && !qvtest::Takes(engine(), item); ++i) {
      const std::string arrow = qvtest::MiddleOf(engine(), item).x < 512 ? "obj_int_inventory_btn_left"
                                                                          : "obj_int_inventory_btn_right";
      if (qvtest::PressOn(engine(), arrow, 3) != arrow) return false;
    }
    return qvtest::Takes(engine(), item);
  }
  // The HUD's reset or skip ("reset", "skip") pressed where the hit test
  // finds it; false when it is not there to press.
  bool PressHud(const std::string& button, double settle = 0) {
    const std::string obj = button == "skip" ? "obj_int_button_skip_button" : "obj_int_button_reset";
    if (!qvtest::Takes(engine(), obj)) return false;
    qvtest::PressOn(engine(), obj, settle);
    return true;
  }
  // A press where the hit test finds the object, the clock left as it is.
  void Tap(const std::string& obj) {
    ASSERT_TRUE(qvtest::Takes(engine(), obj)) << obj << " is not where a press finds it";
    const eng::Point2 p = qvtest::MiddleOf(engine(), obj);
    engine().input().MoveTo(p);
    engine().input().Down(p);
    engine().input().Up(p);
  }
  // The same, then the game settles.
  void Press(const std::string& obj) {
    Tap(obj);
    Settle();
  }
  // A dialog offers its buttons a moment after it opens: the clock runs
  // until a press finds the button, which is then pressed.
  void TapWhenOffered(const std::string& button, double max = 10) {
    for (double t = 0; t < max && !qvtest::Takes(engine(), button); t += 0.05) engine().Advance(0.05);
    Tap(button);
  }
  // Runs the clock until the HUD button (the hint, the skip) has
  // recharged, as a player waits for it.
  void Charge(const std::string& widget) {
    for (double t = 0; t < 130 && eng::CallIf(widget, "charging").truthy(); t += 0.5) engine().Advance(0.5);
  }
  // The HUD's skip and hint, pressed once charged; the clock left as it is.
  void PressSkip() {
    Charge("int_button_skip");
    Tap(kHudSkip);
  }
  void PressHint() {
    Charge("int_button_hint");
    Tap(kHudHint);
  }
  // An item that a place still standing in gives.
  static void Give(const std::string& item) { eng::Call("interface", "InventoryItemAdd", {item, ""}); }
  bool Lines(const std::string& part) {
    const auto& lines = engine().trace().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
  }
};

// Runs frames until `cond` holds, at most `max` seconds; whether it came.
inline bool Until(StoryRoom& r, const std::function<bool()>& cond, double max = 20) {
  for (double t = 0; t < max; t += 0.05) {
    if (cond()) return true;
    r->Advance(0.05);
  }
  return cond();
}

inline bool Playing(const std::string& video) { return eng::Exists(video) && eng::O(video).video_playing(); }

// The object hangs in the place's tree, where the player sees it.
inline bool In(const std::string& obj, const std::string& place) {
  if (!eng::Exists(obj)) return false;
  for (eng::Obj p = eng::O(obj).parent(); p.exists(); p = p.parent())
    if (p.name() == place) return true;
  return false;
}

// A video the player sees playing in the place, not only one that plays.
inline bool PlayingIn(const std::string& video, const std::string& place) {
  return Playing(video) && In(video, place);
}

// What a player sees of a place, object by object under the roots given:
// the exits' pulsing glows, the zoom-in frames (the framework's) and the
// subtrees named in `skip` are left out.
inline std::map<std::string, std::string> SceneLook(const std::vector<std::string>& roots,
                                                    const std::set<std::string>& skip = {}) {
  std::map<std::string, std::string> out;
  std::function<void(const eng::Obj&)> walk = [&](const eng::Obj& o) {
    const std::string& n = o.name();
    if (skip.count(n)) return;
    for (const eng::Obj& c : o.children()) walk(c);
    if (n.rfind("zz_", 0) == 0 || (n.size() > 6 && n.substr(n.size() - 6) == "_focus")) return;
    std::ostringstream s;
    s << o.visible() << o.active() << o.input() << " a" << std::lround(o.alpha() * 100);
    if (!o.seq().empty()) s << " " << o.seq() << "@" << o.frame();
    out[n] = s.str();
  };
  for (const std::string& root : roots)
    if (eng::Exists(root)) walk(eng::O(root));
  return out;
}

// Where two looks differ, one line per object; "" when they agree.
inline std::string LookDiff(const std::map<std::string, std::string>& live,
                            const std::map<std::string, std::string>& loaded) {
  std::string out;
  for (const auto& [name, look] : live) {
    auto it = loaded.find(name);
    if (it == loaded.end())
      out += name + ": gone after the reload\n";
    else if (it->second != look)
      out += name + ": " + look + " live, " + it->second + " reloaded\n";
  }
  for (const auto& [name, look] : loaded)
    if (!live.count(name)) out += name + ": back after the reload\n";
  return out;
}

}  // namespace rmtest
