// What every hidden-object scene does around its own mechanics: its records
// and hint record, the reward, the restore after a level load, the order of
// work at each entry, the finds reported to the panel, the win and the
// leaving. A scene is its row of the table below plus code where it departs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/module.h"
#include "engine/value.h"
#include "game/levels/common/held_lock.h"

namespace game::ho {

enum class Panel { Tasks, Items };

// What the reward handler does beyond the flight into the inventory.
enum class RewardExtra {
  None,
  Magfigurine,  // the flight's end shows the item's third part
  NoDrag,       // the item loses its drag ability at once
};

// What the restore handler (bound to the scene) rebuilds after a level load.
enum class Restore {
  Empty,            // the scene restores its look in PreOpen
  Steps,            // the preparation looks already done
  StepsAndFinds,    // and the recorded finds lose input and visibility
  FindsInactive,    // the finds also lose their active flag
};

// Who binds the click of each find object (and its extra zones).
enum class Bind { Data, Once, EachEntry };

// The steps of PreOpen; a row may give them in another order.
enum class Stage { SetUp, Ambience, FirstVisit, Bind, List, Music, Show, Restore, OwnPanel };

struct Row {
  std::string name;         // short name: "den"
  std::string level;        // "level", "levelext"
  std::string type;         // "std", "ext"
  std::string exit;         // the exit room's full name
  std::string reward;
  RewardExtra extra = RewardExtra::None;
  Panel panel = Panel::Tasks;
  bool own_panel = false;
  std::vector<std::string> keys;  // in panel order
  std::vector<std::string> marked;  // in the order of SetMarkedTask
  std::string tutorial;     // shown by Open outside the replay, "" for none
  std::string ambience;
  Restore restore = Restore::Empty;
  Bind bind = Bind::Data;
  bool keep_pictures = false;  // removed pictures are parked while shown
  std::vector<Stage> order{};  // empty: the canonical order

  std::string module() const { return "ho_" + name; }
  std::string win() const { return "win_" + name; }
  std::string opn() const { return "opn_" + name; }
  std::string exit_short() const { return exit.substr(3); }
  std::string entry_gate() const { return "gho_" + exit_short() + "_" + name; }
  std::string back_gate() const { return "grm_" + name + "_" + exit_short(); }
  std::string path() const { return "assets/levels/" + level + "/" + module() + "/mod_" + name; }
};

// The thirteen scenes in story order.
const std::vector<Row>& Scenes();
const Row* SceneRow(std::string_view short_name);

// "aaa", "bbb" ... for 0, 1 ...
std::string Key(int index);
std::vector<std::string> Keys(int count);

using Steps = std::vector<std::vector<std::string>>;

// A colour the task panel gives (`GetTaskColors`, `GetTaskCompletedColors`),
// white when it gives none.
using Rgb = std::array<double, 3>;
Rgb PanelColour(const char* op);

// Where a dragged object stood when its drag began. The engine leaves a
// dropped object where it fell, so a refused drop puts it back with this.
class DragHome {
 public:
  void Take(const std::string& obj);
  void Return(const std::string& obj) const;  // only the object taken last

 private:
  std::string obj_;
  double x_ = 0, y_ = 0;
};

// Shape checks of saved states: a whole number in [lo, hi], also as a field.
bool WholeIn(const eng::Json& v, int lo, int hi);
bool FieldIn(const eng::Json& obj, const char* key, int lo, int hi);

class Frame : public eng::Module {
 public:
  explicit Frame(const Row& row);

  const Row& row() const { return row_; }
  const std::string& x() const { return row_.name; }
  const std::string& type() const { return type_; }
  std::string Obj(const std::string& part) const { return "spr_" + row_.name + "_" + part; }

  // The scene's "win_" record under the current type; nothing (and a trace
  // line) when it is missing.
  eng::Json* Record();
  // `state` of that record (made an object-less null when missing).
  eng::Json* State();
  // Whether a find of the key is recorded.
  bool Found(const std::string& key);
  // The events of the preparation steps: subscribed, never progress events.
  std::vector<std::string> StepEvents();

 protected:
  struct StepLook {
    std::string event;
    std::function<void()> look;
  };

  // Departures. Each default is the frame's canonical behaviour.
  virtual void SetUp() {}                         // Init, before the hint record
  virtual std::vector<StepLook> StepLooks() { return {}; }
  virtual void RestoreSteps() {}                  // the looks of steps already done
  virtual void OnceSetUp() {}                     // first PreOpen after the module loaded
  virtual void Before(Stage) {}                   // extras before a stage of PreOpen
  virtual eng::Json BeginState() { return nullptr; }  // null: the scene keeps none
  // Whether a saved state has the scene's shape; a damaged one starts afresh.
  virtual bool StateOk(const eng::Json&) { return true; }
  virtual Steps Hint(const std::string& key) { return {{Obj(key)}}; }
  virtual void RestoreLook() {}                   // PreOpen's look from `found` and `state`
  virtual void OnFind(const std::string& key) { PlainFind(key); }
  virtual void Opened() {}
  virtual void Leaving() {}                       // PreClose extras
  virtual void Closed() {}                        // Close extras
  virtual void Completed() {}                     // HoComplete of a task-list scene

  // The plain find of a key: the report, then the shadow deleted.
  void PlainFind(const std::string& key);
  // Reports a find to the panel once per key; a second report is traced and
  // dropped (the scene's own step has run by then). False when dropped.
  bool ReportTask(const std::string& obj, const std::string& key, bool no_anim = false);
  bool ReportItem(const std::string& key, const std::string& clicked);
  // The end of a preparation step: the task unmarked (task lists), the
  // step's value recorded, its look run, the step's hold freed.
  void StepDone(const std::string& key, int value, const std::string& event, SharedLock lock);
  void DeleteIf(const std::string& obj);
  int UnmarkDone(const std::string& key);

 private:
  void OnInit();
  void OnPreOpen();
  void OnPreClose();
  void OnClose();
  void RunStage(Stage s);
  void CheckState();
  void BindFinds();
  void Click(const std::string& key);
  void RewardHandler();
  void RestoreHandler();

  Row row_;
  std::string type_;
  bool set_up_ = false;
  eng::Json list_;
};

}  // namespace game::ho
