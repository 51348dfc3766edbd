/*
 * Runs small find-the-objects games inside a zoom-in, where the data and hooks of a MiniHoRow
 * decide how the shared code behaves. Build takes a row from the table at the bottom, loads the
 * game, lets the caller prepare it, and has Restore bring the scene objects and click handlers in
 * step with `state`. After that a press goes through Find, or through Unmark for a locked task's
 * control, which change `state`, play the look and save. A full board leads to the win: OnWin uses
 * the row's own win or the default one, which hands over to ShowReward, and Reward completes the
 * event.
 */
#include "game/levels/common/mini_ho.h"

#include <map>
#include <optional>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using kit::After;
using kit::Lock;
using kit::Sfx;

// Length of a task line's change, shared by the colour lines and the picture lines so both kinds
// move at the same pace.
constexpr double kLine = 0.35;

void HintAt(const std::string& obj) { eng::CallIf("common_impl", "HintShowAnm", {obj}); }

// The task line colours of the panel: the normal one (white in a story
// room's zoom-in), the marked one and the completed one.
std::array<double, 3> TaskColour(const char* op, std::array<double, 3> fallback) {
  // Each component falls back by itself: a reply holding only color_r = 0.5 with the fallback {1,
  // 1, 1} gives {0.5, 1, 1}. A reply that is no object gives the whole fallback.
  const eng::Json c = eng::CallIf("int_taskpanel_impl", op).json();
  if (!c.is_object()) return fallback;
  auto part = [&c](const char* k, double d) { return c.contains(k) && c[k].is_number() ? c[k].get<double>() : d; };
  return {part("color_r", fallback[0]), part("color_g", fallback[1]), part("color_b", fallback[2])};
}

std::array<double, 3> Normal() { return TaskColour("GetTaskColors", {1, 1, 1}); }
std::array<double, 3> Completed() { return TaskColour("GetTaskCompletedColors", {135 / 255.0, 128 / 255.0, 119 / 255.0}); }
std::array<double, 3> Marked() { return TaskColour("GetTaskMarkedColors", {1, 133 / 255.0, 196 / 255.0}); }

// The panel's colours asked once each for a pass over every task.
class Colours {
 public:
  // The values index both `kAsk` and `got_`, so a new tone must keep the order of the functions in
  // `kAsk` and widen `got_`.
  enum Tone { kNormal, kCompleted, kMarked };
  const std::array<double, 3>& Get(Tone tone) {
    static constexpr std::array<double, 3> (*kAsk[])() = {Normal, Completed, Marked};
    if (!got_[tone]) got_[tone] = kAsk[tone]();
    return *got_[tone];
  }

 private:
  // Empty until the tone is first asked for. An object of this class lives for one pass, so a
  // later pass asks the panel again.
  std::optional<std::array<double, 3>> got_[3];
};

// Fades from the colour the line has now, not from a fixed one, so a call during an earlier fade
// goes on from where that one stands.
void LineColour(const std::string& line, const std::array<double, 3>& to) {
  if (!eng::Exists(line)) return;
  eng::Obj l(line);
  const auto from = l.color();
  l.animate(eng::ch::kColor, {{0, 0, {from[0], from[1], from[2]}}, {kLine, 0, {to[0], to[1], to[2]}}});
}

}  // namespace

namespace {
// The games alive, oldest first: a member's hint reaches its place's game.
std::vector<MiniHo*>& Live() {
  // Holds bare pointers and owns nothing: the constructor adds the game and the destructor takes
  // it out, so no entry outlives its game.
  static std::vector<MiniHo*> live;
  return live;
}
}  // namespace

MiniHo::MiniHo(const MiniHoRow& row) : MmgGame(row.name, row.event), row_(row) {
  ClosesWith("zz_" + row.place);
  Live().push_back(this);
}

MiniHo::~MiniHo() { std::erase(Live(), this); }

// The order matters. Whether a save exists is noted before `prepare` and Restore run, and
// `prepare` comes before Restore so that what it sets up is there when the board is laid out. The
// first save of a save_fresh row is written last, and only for a game neither saved before nor
// won. An unknown member gives null.
std::unique_ptr<MiniHo> MiniHo::Build(const std::string& member, const std::function<void(MiniHo&)>& prepare) {
  const MiniHoRow* row = MiniHoMember(member);
  if (!row) {
    eng::Log("mini_ho: no game " + member);
    return nullptr;
  }
  auto g = std::make_unique<MiniHo>(*row);
  g->Load();
  const bool saved = g->SavedState() != nullptr;
  if (prepare) prepare(*g);
  g->Restore();
  if (row->save_fresh && !saved && !g->won()) g->Save();
  return g;
}

// The match is by address, so it relies on `row_` being the table's own row and not a copy. With
// two live games of one row the older one answers; with none, or for an unknown member, nothing
// happens.
void MiniHo::HintOf(const std::string& member) {
  const MiniHoRow* row = MiniHoMember(member);
  for (MiniHo* g : Live())
    if (&g->row_ == row) return g->Hint();
}

// Gives the task's place counted from 1, which is also the number of its line on the panel; 0
// means the key is not in the row, and callers use that as their validity test. With the keys
// "aaa", "bbb", "ccc", the key "ccc" gives 3.
int MiniHo::Number(const std::string& key) const {
  for (size_t i = 0; i < row_.keys.size(); ++i)
    if (key == row_.keys[i]) return int(i) + 1;
  return 0;
}

std::string MiniHo::Line(int n) const { return "txt_" + row_.place + "_task_" + std::to_string(n); }

void MiniHo::LinePicture(int n, bool found) const {
  const std::string line = row_.line_picture + std::to_string(n);
  if (!eng::Exists(line)) return;
  eng::Obj l(line);
  l.animate(eng::ch::kAlpha, {{0, 0, {l.alpha()}}, {kLine, 0, {found ? row_.found_alpha : 1.0}}});
}

// Null means the task has no control and is free from the start. The pointer leads into the row's
// own list, so it holds as long as the row does.
const MiniHoLock* MiniHo::LockOf(const std::string& key) const {
  for (const MiniHoLock& l : row_.locks)
    if (l.key == key) return &l;
  return nullptr;
}

namespace {

// A task's names, made once for the run per place and key: its thing and
// the companions that take its clicks, its idle twin and its shadow.
struct TaskNames {
  // The sprite must stay first: Idle reads parts[0] to learn whether the task still takes input.
  std::array<std::string, 3> parts;
  std::string anim, shadow;
};
// For place "chest" and key "a" this makes "spr_chest_a", "obj_chest_a" and "obj_chest_a_2" as the
// parts, "anm_chest_a" as the twin and "spr_chest_a_sh" as the shadow. Entries are never removed
// and map nodes do not move, so references and pointers to the names stay valid for the run; the
// delayed callback in Idle depends on that.
const TaskNames& KeptNames(const std::string& place, const std::string& key) {
  using ByKey = std::map<std::string, TaskNames, std::less<>>;
  static auto* kept = new std::map<std::string, ByKey, std::less<>>;
  ByKey& keys = (*kept)[place];
  auto it = keys.find(key);
  if (it == keys.end()) {
    const std::string stem = place + "_" + key;
    it = keys.emplace(key, TaskNames{{"spr_" + stem, "obj_" + stem, "obj_" + stem + "_2"}, "anm_" + stem, "spr_" + stem + "_sh"}).first;
  }
  return it->second;
}
const std::array<std::string, 3>& KeptParts(const std::string& place, const std::string& key) {
  return KeptNames(place, key).parts;
}

}  // namespace

std::vector<std::string> MiniHo::Parts(const std::string& key) const {
  const auto& p = KeptParts(row_.place, key);
  return {p.begin(), p.end()};
}

// The `unmark` values are 2 for locked, 1 for a control on offer and 0 for free. A chest game
// starts with "a" at 2 and the other five keys at 0, and with no finds.
MiniHoState MiniHo::Start() const {
  MiniHoState s;
  for (const std::string& k : row_.keys) s.unmark[k] = LockOf(k) ? 2 : 0;
  return s;
}

// Accepts a save whole or not at all: one unknown key, odd value or missing part gives nullopt, so
// a half-read board is never returned.
std::optional<MiniHoState> MiniHo::Read(const eng::Json& saved) const {
  if (!saved.is_object()) return std::nullopt;
  auto find = saved.find("find"), unmark = saved.find("unmark");
  // A game without controls keeps its finds alone.
  const bool has_unmark = !row_.locks.empty();
  if (find == saved.end() || !find->is_object()) return std::nullopt;
  // The part must be there exactly when the row has locks, which mirrors what Write puts out.
  if (has_unmark != (unmark != saved.end())) return std::nullopt;
  if (has_unmark && !unmark->is_object()) return std::nullopt;
  // Begins with the fresh board, so a key the save leaves out keeps its starting value: a chest
  // save whose `unmark` lacks "a" leaves "a" locked at 2.
  MiniHoState s = Start();
  for (auto it = find->begin(); it != find->end(); ++it) {
    const std::optional<bool> made = SavedFlag(it.value());
    if (!Number(it.key()) || !made) return std::nullopt;
    // Only a game that keeps its winning find unfound writes a false one.
    if (!*made && !row_.win_unfound) return std::nullopt;
    // False entries are dropped here, so the size of `find` counts only the finds made; the
    // full-board test below relies on it.
    if (*made) s.find[it.key()] = true;
  }
  // Such a game never saves every find made: that board would leave nothing
  // to press.
  if (row_.win_unfound && s.find.size() == row_.keys.size()) return std::nullopt;
  if (!has_unmark) return s;
  for (auto it = unmark->begin(); it != unmark->end(); ++it) {
    // Only a task with a control is ever locked: another lock could never open.
    const int hi = LockOf(it.key()) ? 2 : 0;
    const std::optional<int> v = SavedWhole(it.value(), 0, hi);
    if (!Number(it.key()) || !v) return std::nullopt;
    s.unmark[it.key()] = *v;
  }
  return s;
}

// Must stay readable by Read. In particular a row with all_keys writes false for open tasks, which
// Read accepts only with win_unfound, so the two settings go together.
eng::Json MiniHo::Write(const MiniHoState& s) const {
  eng::Json find = eng::Json::object(), unmark = eng::Json::object();
  for (const auto& [k, v] : s.find)
    if (v) find[k] = true;
  // The right side of an assignment is evaluated first, so contains(k) looks before find[k] adds
  // the key. With only "aaa" found, "aaa" is written as true and the other keys as false.
  if (row_.all_keys)
    for (const std::string& k : row_.keys) find[k] = find.contains(k);
  if (row_.locks.empty()) return {{"find", find}};
  for (const auto& [k, v] : s.unmark) unmark[k] = v;
  return {{"find", find}, {"unmark", unmark}};
}

// A key that is missing and a key stored as false both count as not found; the mosaic's win stores
// such a false.
bool MiniHo::found(const std::string& key) const {
  auto it = state.find.find(key);
  return it != state.find.end() && it->second;
}

const MiniHoCover* MiniHo::CoverOf(const std::string& key) const {
  for (const MiniHoCover& c : row_.covers)
    if (c.key == key) return &c;
  return nullptr;
}

bool MiniHo::Full() const {
  for (const std::string& k : row_.keys)
    if (!found(k)) return false;
  return true;
}

// A key without an entry counts as 0, free, so rows without locks need no special case.
int MiniHo::unmark(const std::string& key) const {
  auto it = state.unmark.find(key);
  return it == state.unmark.end() ? 0 : it->second;
}

// A task's thing and its companion objects take its clicks together.
void MiniHo::TaskInput(const std::string& key, bool on) {
  for (const std::string& o : KeptParts(row_.place, key))
    if (eng::Exists(o)) eng::O(o).input(on);
}

int MiniHo::left() const {
  int n = 0;
  for (const std::string& k : row_.keys) n += found(k) ? 0 : 1;
  return n;
}

void MiniHo::Count() const {
  if (!row_.counter.empty() && eng::Exists(row_.counter))
    eng::O(row_.counter).param(0, std::to_string(left()));
}

// Sets the idle twin going after a random wait, so that the twins of a board do not all start
// together; a draw of 25 waits 2.5 seconds. For a found task it only stops the twin and rests it
// on frame 0. The callback holds pointers to the kept names and not the game itself.
void MiniHo::Idle(const std::string& key) {
  if (!row_.idle) return;
  const TaskNames& names = KeptNames(row_.place, key);
  const std::string* anim = &names.anim;
  if (!eng::Exists(*anim)) return;
  eng::Obj a(*anim);
  a.stop();
  if (found(key)) {
    a.set_frame(a.seq(), 0);
    return;
  }
  const double delay = eng::E().random().Int(0, 60) * 0.1;
  const std::string* spr = &names.parts[0];
  After(delay, [anim, spr] {
    // Found meanwhile: its input went off with the find.
    if (eng::Exists(*spr) && !eng::O(*spr).input()) return;
    if (eng::Exists(*anim) && !eng::O(*anim).playing()) eng::O(*anim).play(eng::O(*anim).seq(), {}, true);
  });
}

// Lays the whole board out from `state`, so `state` must be settled before the call. It also hooks
// up the presses, which makes it necessary for a fresh board as well as a saved one.
void MiniHo::Restore() {
  const bool over = won();
  Colours colours;
  for (size_t i = 0; i < row_.keys.size(); ++i) {
    const std::string& k = row_.keys[i];
    // A won game shows every task as gone, even one its save holds as not found, as rows with
    // win_unfound keep their last find.
    const bool gone = found(k) || over;
    const std::string line = Line(int(i) + 1);
    if (eng::Exists(line)) eng::O(line).text("tsk_" + row_.place + "_" + k);
    const auto colour = colours.Get(Locked(k) && !over ? Colours::kMarked
                                           : gone                ? Colours::kCompleted
                                                                 : Colours::kNormal);
    // Three ways to show the line: a picture that fades, a text coloured at once, or a text whose
    // colour fades.
    if (!row_.line_picture.empty())
      LinePicture(int(i) + 1, gone);
    else if (row_.lines_at_once && eng::Exists(line))
      eng::O(line).color(colour[0], colour[1], colour[2]);
    else
      LineColour(line, colour);
    // The row outlives the game, whose handlers these are.
    const std::string* key = &row_.keys[i];
    for (const std::string& o : KeptParts(row_.place, k)) {
      if (!eng::Exists(o)) continue;
      eng::O(o).on(eng::Ev::Down, [this, key] { Find(*key); });
      // Parked objects stay in the scene, hidden and inactive; otherwise only the alpha is set
      // here, and TaskInput below switches the input.
      if (row_.park_found)
        Park(o, gone, !row_.restore_in_place);
      else
        eng::O(o).alpha(gone ? 0 : 1);
    }
    if (auto extra = row_.extra.find(k); extra != row_.extra.end())
      for (const std::string& o : extra->second)
        if (eng::Exists(o)) eng::O(o).on(eng::Ev::Down, [this, key] { FindByExtra(*key); });
    // Comes after the parking, which switches input on for any task not gone; here a locked task's
    // input goes off again.
    TaskInput(k, !gone && !Locked(k));
    const std::string& shadow = KeptNames(row_.place, k).shadow;
    if (row_.park_found)
      Park(shadow, gone, !row_.restore_in_place);
    else if (gone && eng::Exists(shadow))
      eng::O(shadow).del();
    // An empty prefix means the row has no miniatures; without this test the bare key would be
    // looked up as an object name.
    const std::string mini = row_.miniature.empty() ? "" : row_.miniature + k;
    if (!mini.empty() && eng::Exists(mini)) eng::O(mini).visible(!gone);
    if (const MiniHoCover* c = CoverOf(k); c && gone && eng::Exists(c->anim)) eng::O(c->anim).set_frame(c->held, 0);
    Idle(k);
    if (row_.restored) row_.restored(k, gone);
  }
  Count();
  // Brings each control in line with its task: 1 enables it, 0 removes it and puts the animation
  // in its held look. At 2 the control is left as it stands but already gets its handlers below,
  // so Find later only has to enable it.
  for (const MiniHoLock& l : row_.locks) {
    const int a = unmark(l.key);
    if (a == 1 && eng::Exists(l.control)) eng::O(l.control).enable(true);
    if (a == 0) {
      if (eng::Exists(l.control)) eng::O(l.control).del();
      if (eng::Exists(l.anim)) eng::O(l.anim).set_frame(l.held, 999);
    }
    const std::string key = l.key;
    if (a > 0 && eng::Exists(l.control))
      eng::O(l.control)
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); })
          .on(eng::Ev::Down, [this, key] { Unmark(key); });
  }
}

// Takes one find from press to save. The state changes and the input goes off before any animation
// starts, so a second press during the effects is refused by the tests at the top. An unknown key
// is refused as well.
void MiniHo::Find(const std::string& key) {
  // A found or locked task takes no find, also through a companion.
  if (!playable() || !Number(key) || found(key) || Locked(key)) return;
  state.find[key] = true;
  // Read by a win hook through latest(): the mosaic uses it to know which find to take back before
  // saving.
  latest_ = key;
  if (!row_.line_picture.empty())
    LinePicture(Number(key), true);
  else
    LineColour(Line(Number(key)), Completed());
  TaskInput(key, false);
  // With a cover, the sparkle waits for the cover's animation: only at its end is the thing shown
  // and the cover put in its held look. The find itself already counts by then.
  if (const MiniHoCover* c = CoverOf(key)) {
    if (!c->sound.empty()) Sfx(c->sound);
    const std::string spr = "spr_" + row_.place + "_" + key;
    ld().AnimPlay(c->anim, c->seq, [this, c, key, spr] {
      if (eng::Exists(spr)) eng::O(spr).visible(true).z(10);
      if (eng::Exists(c->anim)) eng::O(c->anim).set_frame(c->held, 0);
      Sparkle(key);
    });
  } else {
    Sparkle(key);
  }
  Idle(key);
  Count();
  if (row_.found) row_.found(key);
  // A full board is written here only with save_last. Otherwise the last save still holds one find
  // fewer, which win_unfound rows need, since Read turns down a full board for them.
  if (Full()) {
    if (row_.save_last) Save();
    Win();
    return;
  }
  // Only a task still at 2 moves to 1, so a control already used is not offered again. In the
  // chest, finding "e" takes "a" from 2 to 1. This runs before Save so that the offer is kept with
  // the find.
  for (const MiniHoLock& l : row_.locks)
    if (l.opened_by == key && unmark(l.key) == 2) {
      state.unmark[l.key] = 1;
      if (eng::Exists(l.control)) eng::O(l.control).enable(true);
    }
  Save();
}

// The extra areas stay live: once the find is made, a press on one shows
// its look and sound again and counts nothing.
void MiniHo::FindByExtra(const std::string& key) {
  // An open task takes the normal path, and Find itself refuses when the game is not playable.
  if (!found(key) || !playable()) return Find(key);
  if (row_.sparkle)
    row_.sparkle(key);
  else if (CommonImpl* impl = CommonImpl::Get())
    impl->FxBlickAnmObj("spr_" + row_.place + "_" + key, true);
}

// Switches a thing off without deleting it. With `gone` false it is switched on again but not
// moved, so a thing sent to x = 999 does not come back through this call.
void MiniHo::Park(const std::string& obj, bool gone, bool away) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  o.visible(!gone).active(!gone).input(!gone);
  if (gone && away) o.x(999);
}

// Plays the find's look, the row's own or the standard one, then fades the task's parts out. The
// shadow and the miniature go at once, while the parts lose activity and input only when their
// fade ends.
void MiniHo::Sparkle(const std::string& key) {
  const std::string spr = "spr_" + row_.place + "_" + key;
  if (row_.sparkle)
    row_.sparkle(key);
  else if (CommonImpl* impl = CommonImpl::Get())
    impl->FxBlickAnmObj(spr, true);
  const bool park = row_.park_found;
  for (const std::string& o : KeptParts(row_.place, key)) {
    if (!eng::Exists(o)) continue;
    if (row_.find_shrinks) eng::O(o).animate(eng::ch::kScale, {{0, 0, {1, 1}}, {0.2, 0, {1.1, 1.1}}, {0.6, 0, {0.7, 0.7}}});
    // Holds full alpha up to 0.3 and reaches 0 at 0.6, where the shrinking above ends too. The end
    // handler keeps copies of the name and the flag, so it needs nothing of the game, and it
    // checks again that the object exists.
    eng::O(o).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, row_.fade_interp, {0}}}, [o, park] {
      if (!eng::Exists(o)) return;
      eng::O(o).active(false).input(false);
      if (park) eng::O(o).visible(false).x(999);
    });
  }
  if (park)
    Park(spr + "_sh", true);
  else if (eng::Exists(spr + "_sh"))
    eng::O(spr + "_sh").del();
  if (row_.find_shrinks && eng::Exists(spr + "_tr")) eng::O(spr + "_tr").del();
  if (!row_.miniature.empty() && eng::Exists(row_.miniature + key)) eng::O(row_.miniature + key).del();
}

// A row's own win replaces everything below, so it must itself hide the panel and lead to the
// reward as needed. The default locks input over the short pause and frees it again before the
// reward is shown.
void MiniHo::OnWin() {
  if (row_.win) {
    row_.win(*this);
    return;
  }
  LockInput();
  After(0.3, [this] {
    UnlockInput();
    if (eng::Exists(row_.gate)) eng::O(row_.gate).visible(false).input(false);
    PanelHide({});
    ShowReward();
  });
}

void MiniHo::ShowReward() {
  const std::string owner = row_.owner, event = row_.event;
  if (CommonImpl* impl = CommonImpl::Get()) {
    // A win completed as its zoom-in closes closes nothing more.
    kit::CloseZoom("zz_" + row_.place);
    if (eng::Exists(row_.reward_zone)) eng::O(row_.reward_zone).del();
    // Set before the dialog is shown, so that the hook is in place whenever the dialog closes. It
    // keeps copies of the two names and not the game.
    impl->DialogHo_Hide_Custom = [owner, event] { eng::CallIf(owner, event); };
  }
  const bool dialog = eng::Has("int_dialog_ho", "Show");
  if (dialog) eng::Call("int_dialog_ho", "Show", {row_.reward});
  cmn().SetEventDone(event);
  if (!dialog) {
    // Without the dialog nothing would close it: the reward comes at once.
    eng::Log(owner + ": no scene-won dialog; the reward of " + row_.name + " comes at once");
    // Cleared because the event is called directly on the next line; a hook left behind could run
    // it again when another dialog closes.
    if (CommonImpl* impl = CommonImpl::Get()) impl->DialogHo_Hide_Custom = nullptr;
    eng::CallIf(owner, event);
  }
}

// Does nothing outside the Winning phase. The "_beg" handlers run before the event is marked done
// and the "_end" handlers after it, so a handler that tests the event sees a different answer in
// each. The game is told that the win ended only after its input lock is released.
void MiniHo::Reward() {
  if (phase() != MmgPhase::Winning) return;
  if (eng::Exists(row_.reward)) eng::O(row_.reward).visible(true).input(true);
  cmn().CallEventHandler(row_.event + "_beg");
  LockInput();
  auto end = [this] {
    cmn().SetEventDone(row_.event);
    cmn().CallEventHandler(row_.event + "_end");
    UnlockInput();
    WinEnded();
    if (row_.reward_next_frame) kit::CloseZoom();
  };
  // With reward_next_frame the end is put off through kit::Later and also closes the zoom-in;
  // otherwise it runs within this call and leaves the zoom-in open.
  if (row_.reward_next_frame)
    kit::Later(end);
  else
    end();
}

// Opens a task whose control is on offer; the values 0 and 2 are refused. The control goes and the
// line loses its marked colour at once, but the task becomes free only when the animation ends.
void MiniHo::Unmark(const std::string& key) {
  const MiniHoLock* l = LockOf(key);
  if (!l || !playable() || unmark(key) != 1) return;
  LockInput();
  if (eng::Exists(l->control)) eng::O(l->control).del();
  if (!l->sound.empty()) Sfx(l->sound);
  LineColour(Line(Number(key)), Normal());
  ld().AnimPlay(l->anim, l->seq, [this, l] {
    if (eng::Exists(l->anim)) eng::O(l->anim).set_frame(l->held, 999);
    // Changed only here, so a save made before the animation ends still has the control on offer.
    // Input stays locked until the new value is saved.
    state.unmark[l->key] = 0;
    TaskInput(l->key, !found(l->key));
    Save();
    UnlockInput();
  });
}

// Fades the root and the panel in together. `end` is tied to the panel's fade alone, so a caller
// that unlocks input in it, as Begin does, depends on that fade.
void MiniHo::PanelShow(std::function<void()> end, double time) {
  if (eng::Exists(row_.panel)) {
    eng::Obj panel(row_.panel);
    if (eng::Exists("int_frame_subroom_impl")) panel.attach(eng::O("int_frame_subroom_impl"));
    panel.pos(0, row_.panel_y).visible(true).active(true);
  }
  if (eng::Exists(row_.root)) eng::O(row_.root).enable(true);
  kit::Fade(row_.root, 0, 1, time);
  kit::Fade(row_.panel, 0, 1, time, std::move(end));
}

void MiniHo::PanelHide(std::function<void()> end, double time) {
  const std::string panel = row_.panel;
  // The panel is detached only after the fade, as it must stay on the frame it was attached to
  // while it can be seen. The name is copied, so the callback does not need the game.
  kit::Fade(panel, 1, 0, time, [panel, end = std::move(end)] {
    if (eng::Exists(panel)) eng::O(panel).detach();
    if (end) end();
  });
}

void MiniHo::PanelHideFast() {
  if (eng::Exists(row_.panel)) eng::O(row_.panel).detach();
}

// Starts the game afresh. The new board is saved before the wait, so leaving during the wait still
// finds a begun game. The input lock taken here is released when the panel has faded in.
void MiniHo::Begin() {
  if (!playable()) return;
  LockInput();
  state = Start();
  Save();
  // Left before the panel shows, the zoom-in takes the wait along.
  After(row_.begin_wait, [this] {
    if (!row_.cover.empty()) kit::Fade(row_.cover, 1, 0, 0.5);
    PanelShow([this] { UnlockInput(); }, 0.5);
  }, true);
}

// Points at one open task and stops there. A row with hint_suffix prefers the task's own marker
// object and uses the sprite where there is none; such a row does not look at locks.
void MiniHo::Hint() const {
  const int n = int(row_.keys.size());
  if (n == 0) return;
  if (!row_.hint_suffix.empty()) {
    // The first key not found, in order, as the board has it.
    for (const std::string& k : row_.keys) {
      if (found(k)) continue;
      const std::string mark = "obj_" + row_.place + "_" + k + row_.hint_suffix;
      return HintAt(eng::Exists(mark) ? mark : "spr_" + row_.place + "_" + k);
    }
    return;
  }
  // The search starts at task r and wraps round, so each key is tried once. With six keys and r =
  // 5 the indices are 4, 5, 0, 1, 2, 3.
  const int r = row_.hint_in_order ? 1 : eng::E().random().Int(1, n);
  for (int i = 0; i < n; ++i) {
    const std::string k = row_.keys[size_t((r - 1 + i) % n)];
    // A locked task leads to what opens it, an offered one to its control.
    if (const MiniHoLock* l = LockOf(k)) {
      // In the chest, while "a" is at 2, this points at "spr_chest_e", the thing whose find offers
      // the control. It does so without testing whether that thing is found, since Find moves the
      // lock to 1 in the same step.
      if (unmark(k) == 2) return HintAt("spr_" + row_.place + "_" + l->opened_by);
      if (unmark(k) == 1) return HintAt(l->control);
    }
    if (!found(k)) return HintAt("spr_" + row_.place + "_" + k);
  }
}

}  // namespace game

namespace game {

namespace {

// The chandelier's sparkle: a wider burst in the zoom-in itself, over
// everything there and not masked by the find.
void ChandelierBlick(const std::string& obj, bool sound) {
  constexpr const char* kZoom = "zz_chandelier";
  if (!eng::Exists(obj) || !eng::Exists(kZoom)) return;
  // The effect becomes a child of the zoom-in, so the position is taken in the zoom-in's own
  // coordinates and not in those of the object's parent.
  const eng::Point2 at = eng::O(obj).pos_in(eng::O(kZoom));
  const std::string fx = "fx_item_name_collectblick_" + obj, timer = "tmr_item_name_collectblick_" + obj;
  if (eng::Exists(fx)) eng::O(fx).del();
  eng::Obj ps = eng::Create(eng::Kind::Particles, fx, eng::O(kZoom));
  ps.res("assets/interface/resources/effects_ho_fly2").pos(at.x, at.y).active(true).visible(true).input(false);
  ps.z(31).blend(2);
  ps.fx_start();
  // An earlier timer for the same object must go first, or it would delete the new effect before
  // its own 5 seconds are over.
  if (eng::Exists(timer)) eng::O(timer).del();
  ld().StartTimer(timer, 5, [fx] {
    if (eng::Exists(fx)) eng::O(fx).del();
  });
  // Finds in one frame share one sound.
  constexpr const char* kGuard = "tmr_common_impl_fxblick_anm_obj";
  // The guard timer serves as a flag: while it exists the sound is skipped, and with a length of 0
  // it is soon gone.
  if (!sound || eng::Exists(kGuard)) return;
  Sfx("reserved/aud_hide");
  ld().StartTimer(kGuard, 0, [] {});
}

// A game of `owner`'s in the zoom-in `place`, won by its "win_" event.
MiniHoRow Row(const std::string& game, const std::string& place, const std::string& owner) {
  // Game and place are separate names because they can differ: the cellar's event is
  // "win_cellarminiho", while its objects are named after "cellar".
  MiniHoRow r;
  r.name = game;
  r.event = "win_" + game;
  r.place = place;
  r.owner = owner;
  return r;
}

// What the story members named as their zoom-ins share: six keys named by
// the game, the hint in task order, and the winning find never saved as
// made.
MiniHoRow Member(const std::string& game, const std::string& owner) {
  MiniHoRow r = Row(game, game, owner);
  r.keys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
  r.panel = "spr_" + game + "_task_panel";
  r.hint_in_order = true;
  r.win_unfound = true;
  return r;
}

MiniHoRow Chandelier() {
  MiniHoRow r = Member("chandelier", "rm_chapel");
  r.reward = "spr_chandelier_win";
  r.hint_suffix = "_hint";
  r.all_keys = true;
  r.park_found = true;
  r.lines_at_once = true;
  r.reward_next_frame = true;
  r.save_fresh = true;
  r.extra = {{"ccc", {"obj_chandelier_ccc_dopzone_1"}},
             {"ddd", {"obj_chandelier_ddd_dopzone_1"}},
             {"fff", {"spr_chandelier_fff_sh"}}};
  r.sparkle = [](const std::string& key) {
    ChandelierBlick("spr_chandelier_" + key, true);
    // The extra bursts are silent, as the first call has the sound. Numbers without an object are
    // passed over by ChandelierBlick, so a key may have fewer than five.
    for (int m = 1; m <= 5; ++m) ChandelierBlick("obj_chandelier_" + key + "_dop_" + std::to_string(m), false);
  };
  return r;
}

// The tower's mosaic: picture lines, no dialog; the winning find is saved
// unmade and the tower's own win action plays the reward.
MiniHoRow Mosaic() {
  MiniHoRow r = Member("mosaic", "rm_tower");
  r.line_picture = "spr_mosaic_task_";
  r.find_shrinks = true;
  r.win = [](MiniHo& g) {
    // Held on into the tower's own win action, whose end frees it.
    Lock(1);
    // The find is taken back before Save, because Read refuses a full board for a row with
    // win_unfound. A reload then leaves this one find to be made again.
    g.state.find[g.latest()] = false;
    g.Save();
    g.After(0.3, [&g] {
      g.PanelHide({});
      eng::CallIf(g.row().owner, g.row().event);
    });
  };
  return r;
}

// The old castle's skeleton: its jaw opens before the fifth find shows, and
// the bone hand moves before the dialog.
MiniHoRow Skeleton() {
  MiniHoRow r = Member("skeleton", "rm_oldcastle");
  r.reward = "spr_skeleton_win";
  r.all_keys = true;
  r.lines_at_once = true;
  r.park_found = true;
  r.restore_in_place = true;
  r.fade_interp = 1;
  r.save_fresh = true;
  r.found = [](const std::string&) { eng::CallIf("rm_oldcastle", "miniho_skeleton_trashset"); };
  // Repeats for a loaded board what the sparkle leaves behind: the "_tr" objects gone and the jaw
  // open, without playing anything.
  r.restored = [](const std::string& key, bool found) {
    if (!found) return;
    if (key == "ddd" || key == "fff") kit::Del("spr_skeleton_" + key + "_tr");
    if (key == "eee" && eng::Exists("anm_skeleton_anm_jaw"))
      eng::O("anm_skeleton_anm_jaw").set_frame(eng::O("anm_skeleton_anm_jaw").seq(), 999);
  };
  r.sparkle = [](const std::string& key) {
    const std::string spr = "spr_skeleton_" + key;
    auto blick = [spr] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->FxBlickAnmObj(spr, true);
    };
    if (key == "ddd" || key == "fff") kit::Fade(spr + "_tr", 1, 0, 0.3);
    if (key != "eee") return blick();
    // The bone is moved from its old parent to the zoom-in. Its place is read in the zoom-in's
    // coordinates before the attach and set again after it, so it does not jump; the sparkle
    // follows once it stands there.
    ld().AnimPlay("anm_skeleton_anm_jaw", "jaw", [spr, blick] {
      if (eng::Exists(spr) && eng::Exists("zz_skeleton")) {
        const eng::Point2 at = eng::O(spr).pos_in(eng::O("zz_skeleton"));
        eng::O(spr).attach(eng::O("zz_skeleton"));
        eng::O(spr).pos(at.x, at.y).angle(0.256);
      }
      blick();
    });
  };
  r.win = [](MiniHo& g) {
    // The lock spans the hand's animation and the one-second pause after it, and is released only
    // when the dialog has been asked for.
    g.LockInput();
    g.PanelHide({});
    ld().AnimPlay("anm_skeleton_anm_bone_hand", "bone_hand", [&g] {
      kit::Del("spr_oldcastle_mag_handle_start");
      if (eng::Exists("spr_oldcastle_mag_handle_end")) eng::O("spr_oldcastle_mag_handle_end").visible(true).alpha(1);
      g.After(1, [&g] {
        g.ShowReward();
        g.UnlockInput();
      });
    });
  };
  return r;
}


// The dark street's cellar: a dark cover, the hint in task order and the
// last find saved; the street's meat goes with its find, before the win.
MiniHoRow Cellar() {
  MiniHoRow r = Row("cellarminiho", "cellar", "rm_darkstreet");
  r.keys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
  r.panel = "spr_cellar_task_panel";
  r.reward = "spr_cellar_meat";
  r.reward_zone = "gfx_cellar_meat";
  r.cover = "spr_cellar_ho_close_dark";
  r.begin_wait = 0.5;
  r.gate = "gzz_darkstreet_cellar";
  r.hint_in_order = true;
  r.save_last = true;
  r.found = [](const std::string& key) {
    if (key == "fff") kit::Del("spr_darkstreet_meat");
  };
  return r;
}

// The cave chest's contents: the first find waits behind the golden horse's
// control, which the find of "e" offers.
MiniHoRow Chest() {
  MiniHoRow r = Row("chestminiho", "chest", "rm_cave");
  r.keys = {"a", "b", "c", "d", "e", "f"};
  r.locks = {{"a", "e", "obj_chest_a_unmark", "anm_chest_anm_open_gold_horse", "open_gold_horse", "open_gold_end",
              "aud_move_ho_parts"}};
  r.root = "obj_chest_ho_root";
  r.panel = "spr_chest_task_panel";
  r.reward = "spr_chest_goldhorse";
  r.reward_zone = "gfx_chest_goldhorse";
  return r;
}

// The cabinet's collection: picture lines under a lower panel, and a win of
// the cabinet's own, which also gives the stone.
MiniHoRow Collection() {
  MiniHoRow r = Member("collection", "rm_cabinet");
  r.root = "obj_collection_win_collection_root";
  r.panel = "spr_collection_win_collection_taskpanel";
  r.reward = "spr_collection_stoneforce";
  r.reward_zone = "gfx_collection_stoneforce";
  r.gate = "gzz_cabinet_collection";
  r.line_picture = "spr_collection_task_";
  r.panel_y = 190;
  r.find_shrinks = true;
  // Goes straight to the cabinet's own action: neither the pause, the panel's fade nor ShowReward
  // of the default win runs here.
  r.win = [](MiniHo&) { eng::CallIf("rm_cabinet", "win_collection_won"); };
  return r;
}

}  // namespace

const MiniHoRow* MiniHoMember(const std::string& game) {
  // Built once, at the first request, and not changed afterwards, so the returned pointers stay
  // valid for the run. Games hold on to their rows and HintOf compares their addresses, so the
  // rows must not be copied out or rebuilt.
  static const std::map<std::string, MiniHoRow> members = {{"chandelier", Chandelier()},
                                                           {"mosaic", Mosaic()},
                                                           {"skeleton", Skeleton()},
                                                           {"cellarminiho", Cellar()},
                                                           {"chestminiho", Chest()},
                                                           {"collection", Collection()}};
  auto it = members.find(game);
  return it == members.end() ? nullptr : &it->second;
}

}  // namespace game
