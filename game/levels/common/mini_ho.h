// A small hidden-object game inside a zoom-in: six to twelve keyed finds on
// a task panel, tasks that wait behind a control, and a win that shows the
// scene-won dialog and leaves its close to the owner's win action. Each game
// is a row; a game that departs adds a hook.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/common/mmg_game.h"

namespace game {

struct MiniHoState {
  std::map<std::string, bool> find;   // the tasks found
  std::map<std::string, int> unmark;  // 2 locked, 1 its control offered, 0 free
  bool operator==(const MiniHoState&) const = default;
};

// A task that waits: locked until `opened_by` is found, then its control
// offers it; a press on the control plays `seq` of `anim`, holds `held` and
// frees the task.
struct MiniHoLock {
  std::string key{};
  std::string opened_by{};
  std::string control{};
  std::string anim{}, seq{}, held{};
  std::string sound{};
};

// A find behind a cover: its press first plays `seq` of `anim` (with its
// sound), then shows the find on top and holds `held` at its first frame.
struct MiniHoCover {
  std::string key{};
  std::string anim{}, seq{}, held{};
  std::string sound{};
};

class MiniHo;

// One game. Its objects follow the place's short name: the find "spr_",
// place, "_", key (with "obj_" companions, the second "_2", and a "_sh"
// shadow), the panel's lines "txt_", place, "_task_" and n, their texts
// "tsk_", place, "_" and key.
struct MiniHoRow {
  std::string name{};   // the game ("chestminiho")
  std::string event{};  // its "win_" event
  std::string place{};  // the zoom-in's short name
  std::string owner{};  // the module whose event action the dialog's close calls
  std::vector<std::string> keys{};
  std::vector<MiniHoLock> locks{};
  std::string root{};         // the game's node, faded in with the panel
  std::string panel{};        // the task panel, hung under the zoom-in frame
  std::string reward{};       // the sprite the scene-won dialog shows
  std::string reward_zone{};  // deleted at the win
  // Where a game departs from the chest's: a dark cover faded off at the
  // start, the pause before the panel shows, the gate hidden as the win
  // begins, a hint in task order, the last find saved (a quit before the
  // win keeps it), and a step of the owner's after each find.
  std::string cover{};
  double begin_wait = 0.6;
  std::string gate{};
  bool hint_in_order = false;
  bool save_last = false;
  std::function<void(const std::string& key)> found{};
  // A text whose parameter 0 counts the finds left, where the panel has no
  // lines ("" for none).
  std::string counter{};
  // Each find idles in its "anm_" twin, restarting after its own random
  // pause of up to 6 s, so that the finds do not move in step.
  bool idle = false;
  // Finds under a cover each.
  std::vector<MiniHoCover> covers{};
  // Each find's miniature in the room, this prefix plus the key ("" for
  // none): shown while the find is open, gone once it is found.
  std::string miniature{};
  // A win of the owner's own in place of the usual one; the game stays
  // winning until the owner calls WinEnded.
  std::function<void(MiniHo&)> win{};
  // The winning find is saved as not made, so that the record of an unwon
  // game always has one to press: a false entry is a find not made, and a
  // board with every find made is damaged.
  bool win_unfound = false;
  // The panel's place under the zoom-in frame.
  double panel_y = 225;
  // Every key saved, a false one for a find not made.
  bool all_keys = false;
  // A find is parked out of sight (invisible, inactive, at x 999) rather
  // than faded in place, and its shadow with it; a reload shows its line
  // completed at once.
  bool park_found = false;
  // A restored find stays where it is, out of sight.
  bool restore_in_place = false;
  // Further click areas of a find, by key.
  std::map<std::string, std::vector<std::string>> extra{};
  // The game's own sparkle on a find, in place of the usual one.
  std::function<void(const std::string& key)> sparkle{};
  // The hint points at "obj_", place, "_", key and this where it exists, and
  // reads the finds from the saved record.
  std::string hint_suffix{};
  // The reward's handlers run at the next update after the dialog closes,
  // and the zoom-in closes after them.
  bool reward_next_frame = false;
  // Task lines drawn as pictures, this prefix plus n, faded to `found_alpha`
  // once found ("" for text lines).
  std::string line_picture{};
  double found_alpha = 0.2;
  // Text lines restored in their colour at once.
  bool lines_at_once = false;
  // A find shrinks as it fades, and its "_tr" mark goes with its shadow;
  // the fade's last leg by this interpolation.
  bool find_shrinks = false;
  int fade_interp = 0;
  // The owner's own look of each task as the game is restored.
  std::function<void(const std::string& key, bool found)> restored{};
  // A board built with no saved state is written back at once.
  bool save_fresh = false;
};

// The small hidden-object games of the story rooms, by their short names
// ("chandelier", "mosaic", "skeleton", "cellarminiho", "chestminiho",
// "collection"); null for another.
const MiniHoRow* MiniHoMember(const std::string& game);

class MiniHo : public MmgGame<MiniHoState> {
 public:
  explicit MiniHo(const MiniHoRow& row);
  ~MiniHo() override;

  // A member's game as its place builds it once per level load: its saved
  // state loaded, `prepare` given the loaded game, the board restored and,
  // where the row says so, a fresh board saved. Null, with a trace line, for
  // no such member.
  static std::unique_ptr<MiniHo> Build(const std::string& member, const std::function<void(MiniHo&)>& prepare = {});
  // The hint of the member's game built in this level load; none before.
  static void HintOf(const std::string& member);

  const MiniHoRow& row() const { return row_; }
  int left() const;
  // Built once per level load from the saved state.
  void Restore();
  void Find(const std::string& key);
  void Unmark(const std::string& key);
  void PanelShow(std::function<void()> end, double time = 0.35);
  void PanelHide(std::function<void()> end, double time = 0.35);
  void PanelHideFast();
  // The start: a fresh board, the panel shown after a pause.
  void Begin();
  void Hint() const;
  // The dialog's close: the reward shown, the win's handlers, the event
  // marked a second time. Only the win's own dialog gives it.
  void Reward();
  bool found(const std::string& key) const;
  // The key found last in this load ("" before any).
  const std::string& latest() const { return latest_; }
  // Every task found, the win not yet begun: what a quit between the last
  // find and its win leaves.
  bool Full() const;
  int unmark(const std::string& key) const;
  // The scene-won dialog with the reward, the zoom-in closed, the owner's
  // win action its close, the event marked.
  void ShowReward();

 protected:
  MiniHoState Start() const override;
  std::optional<MiniHoState> Read(const eng::Json& saved) const override;
  eng::Json Write(const MiniHoState& s) const override;
  void OnReset() override {}
  void OnSkip() override {}
  void OnWin() override;
  bool LoadedSolved() const override { return Full(); }

 private:
  int Number(const std::string& key) const;
  std::string Line(int n) const;
  void LinePicture(int n, bool found) const;
  void Count() const;
  void Idle(const std::string& key);
  const MiniHoLock* LockOf(const std::string& key) const;
  void TaskInput(const std::string& key, bool on);
  bool Locked(const std::string& key) const { return unmark(key) > 0; }
  std::vector<std::string> Parts(const std::string& key) const;
  const MiniHoCover* CoverOf(const std::string& key) const;
  // The find's sparkle and fade, and its shadow and miniature gone.
  void Sparkle(const std::string& key);
  // Shown and live, or out of sight and dead (at x 999 when `away`).
  static void Park(const std::string& obj, bool gone, bool away = true);
  void FindByExtra(const std::string& key);

  const MiniHoRow& row_;
  std::string latest_;
};

}  // namespace game
