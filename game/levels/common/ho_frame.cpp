/*
 * Runs a hidden-object scene as an engine module, driven by a table row that gives its finds,
 * panel, reward and order of work. The constructor registers the operations; Init then adds the
 * hint record and the handlers for the win and the preparation steps. At each entry PreOpen walks
 * the stages that check the saved data, build the panel's list, show it and restore the look. A
 * click bound here goes through Click and OnFind, and a key already recorded as found is not
 * reported again. Checks, finds and restores share the scene's progress record, looked up afresh
 * through Record.
 */
#include "game/levels/common/ho_frame.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game::ho {

namespace {

using eng::Args;
using eng::Json;
using eng::Value;

// Used when a row's own order is empty. FirstVisit precedes List and Restore, so marks and begin
// state exist when the list is built and the look restored; List precedes Show, which hands over
// the finished list_.
const std::vector<Stage> kCanonical = {Stage::SetUp, Stage::Ambience, Stage::FirstVisit, Stage::Bind,
                                       Stage::List,  Stage::Music,    Stage::Show,       Stage::Restore,
                                       Stage::OwnPanel};

Row MakeRow(const char* name, const char* level, const char* exit, const char* reward, Panel panel,
            bool own_panel, std::vector<std::string> keys, std::vector<std::string> marked, const char* ambience) {
  Row r;
  r.name = name;
  r.level = level;
  // Compared as a std::string, since == on two char pointers would compare addresses and not text.
  r.type = std::string(level) == "levelext" ? "ext" : "std";
  r.exit = exit;
  r.reward = reward;
  r.panel = panel;
  r.own_panel = own_panel;
  r.keys = std::move(keys);
  r.marked = std::move(marked);
  r.ambience = ambience;
  return r;
}

// Each block sets only what departs from Row's defaults, so a row without a bind line keeps
// Bind::Data and BindFinds never runs for it. A row's own order replaces the canonical one whole:
// a stage left out does not run.
std::vector<Row> MakeScenes() {
  using S = Stage;
  std::vector<Row> t;
  {
    // The keys are spelled out because their panel order is not alphabetical: iii stands before
    // ggg and hhh, which Keys(12) would not give.
    Row r = MakeRow("secrets", "level", "rm_cave", "inv_shawl", Panel::Tasks, true,
                    {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "iii", "ggg", "hhh", "jjj", "kkk", "lll"},
                    {}, "aud_cave_env");
    r.tutorial = "tutorial_newho1";
    r.bind = Bind::EachEntry;
    r.order = {S::SetUp, S::Ambience, S::FirstVisit, S::List, S::Music, S::Show, S::OwnPanel, S::Bind, S::Restore};
    t.push_back(r);
  }
  {
    Row r = MakeRow("guardroom", "level", "rm_gateway", "inv_star2", Panel::Tasks, false, Keys(12),
                    {"iii", "lll"}, "aud_gateway_env");
    r.restore = Restore::Steps;
    r.bind = Bind::EachEntry;
    t.push_back(r);
  }
  {
    Row r = MakeRow("den", "level", "rm_neartower", "inv_magicwater", Panel::Items, false, Keys(12),
                    {"aaa", "jjj"}, "aud_neartower_env");
    r.tutorial = "tutorial_newho2";
    r.restore = Restore::StepsAndFinds;
    r.bind = Bind::EachEntry;
    t.push_back(r);
  }
  {
    Row r = MakeRow("shine", "level", "rm_neartower", "inv_moonstone", Panel::Tasks, true, Keys(13), {},
                    "aud_neartower_env");
    r.bind = Bind::EachEntry;
    r.order = {S::SetUp, S::Ambience, S::FirstVisit, S::Bind, S::List, S::Music, S::Show, S::OwnPanel, S::Restore};
    t.push_back(r);
  }
  {
    Row r = MakeRow("gryphonho", "level", "rm_forestglade", "inv_resinbranch", Panel::Tasks, false, Keys(12),
                    {"lll", "iii", "jjj"}, "aud_forestglade_env");
    r.restore = Restore::Steps;
    t.push_back(r);
  }
  {
    Row r = MakeRow("reaperho", "level", "rm_atchapel", "inv_sinisterlantern", Panel::Items, false, Keys(13), {},
                    "aud_atchapel_env");
    r.extra = RewardExtra::NoDrag;
    r.restore = Restore::FindsInactive;
    r.bind = Bind::EachEntry;
    r.keep_pictures = true;
    // OwnPanel can be left out because own_panel is false and the stage would do nothing.
    r.order = {S::SetUp, S::Ambience, S::Music, S::FirstVisit, S::List, S::Show, S::Bind, S::Restore};
    t.push_back(r);
  }
  {
    Row r = MakeRow("treasuryho", "level", "rm_chapel", "inv_guardianamulet", Panel::Tasks, true, Keys(15),
                    {"kkk", "aaa"}, "aud_chapel_env");
    r.restore = Restore::Steps;
    r.bind = Bind::Once;
    r.order = {S::SetUp, S::Ambience, S::FirstVisit, S::Bind, S::List, S::Music, S::Show, S::OwnPanel, S::Restore};
    t.push_back(r);
  }
  {
    Row r = MakeRow("mirrorho", "level", "rm_oldcastle", "inv_portalstone", Panel::Tasks, true, Keys(16), {},
                    "aud_oldcastle_env");
    r.bind = Bind::Once;
    t.push_back(r);
  }
  {
    Row r = MakeRow("regaleho", "level", "rm_throneroom", "inv_cookie", Panel::Tasks, true, Keys(12), {},
                    "aud_throneroom_env");
    r.bind = Bind::Once;
    t.push_back(r);
  }
  {
    Row r = MakeRow("floormosaic", "level", "rm_hall", "inv_magfigurine", Panel::Items, false, Keys(13), {},
                    "aud_hall_env");
    r.extra = RewardExtra::Magfigurine;
    r.restore = Restore::FindsInactive;
    r.bind = Bind::Once;
    r.keep_pictures = true;
    // Bind can be left out: with Bind::Once the finds are bound inside SetUp, and the Bind stage
    // acts only for EachEntry.
    r.order = {S::SetUp, S::Ambience, S::FirstVisit, S::List, S::Show, S::Music, S::Restore};
    t.push_back(r);
  }
  {
    Row r = MakeRow("onstoneext", "levelext", "rm_squareext", "inv_fireamuletext", Panel::Tasks, true, Keys(13),
                    {}, "aud_squareext_env");
    r.bind = Bind::Once;
    t.push_back(r);
  }
  {
    Row r = MakeRow("magicskullsext", "levelext", "rm_firstfloorext", "inv_appleext", Panel::Tasks, true,
                    Keys(12), {}, "aud_firstfloorext_env");
    t.push_back(r);
  }
  {
    Row r = MakeRow("onpanelhoext", "levelext", "rm_nearfountext", "inv_sphereext", Panel::Tasks, true,
                    Keys(13), {}, "aud_onpanelhoext_env");
    r.order = {S::Ambience, S::SetUp, S::FirstVisit, S::Bind, S::List, S::Music, S::Show, S::Restore, S::OwnPanel};
    t.push_back(r);
  }
  return t;
}

}  // namespace

// Built on the first call and constant from then on, so the pointers SceneRow gives out stay valid
// for the rest of the run.
const std::vector<Row>& Scenes() {
  static const std::vector<Row> scenes = MakeScenes();
  return scenes;
}

// Expects the short name, "den" and not "ho_den"; an unknown name gives null, which the caller
// must check.
const Row* SceneRow(std::string_view short_name) {
  for (const Row& r : Scenes())
    if (r.name == short_name) return &r;
  return nullptr;
}

// Asks whether a number came back, not what it is, so a stored 0 inside the range passes.
bool WholeIn(const Json& v, int lo, int hi) { return Whole(v, lo, hi).has_value(); }

bool FieldIn(const Json& obj, const char* key, int lo, int hi) { return Whole(&obj, key, lo, hi).has_value(); }

// Each channel falls back to 1 on its own: a reply with only color_r keeps that red and takes 1
// for the other two.
Rgb PanelColour(const char* op) {
  const Json c = eng::CallIf("int_taskpanel_impl", op).json();
  return {Num(&c, "color_r", 1), Num(&c, "color_g", 1), Num(&c, "color_b", 1)};
}

// A missing object leaves the place taken before as it was.
void DragHome::Take(const std::string& obj) {
  if (!eng::Exists(obj)) return;
  obj_ = obj;
  x_ = eng::O(obj).x();
  y_ = eng::O(obj).y();
}

void DragHome::Return(const std::string& obj) const {
  if (obj == obj_ && eng::Exists(obj)) eng::O(obj).pos(x_, y_);
}

// Holds for 0 to 25: 0 gives "aaa", 2 gives "ccc". Beyond that the character is no longer a
// letter.
std::string Key(int index) { return std::string(3, char('a' + index)); }

// Stops at 26 keys, the last letter; Keys(12) ends with "lll".
std::vector<std::string> Keys(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count && i < 26; ++i) out.push_back(Key(i));
  return out;
}

// The base gets its name from the parameter, because row_ is not built yet while a base is
// constructed. The module keeps its own copy of the row.
Frame::Frame(const Row& row) : eng::Module(row.module()), row_(row) {
  Def("Init", [this](const Args&) -> Value { return OnInit(), Value(); });
  Def("Load", [](const Args&) -> Value { return {}; });
  Def("PreOpen", [this](const Args&) -> Value { return OnPreOpen(), Value(); });
  Def("Open", [this](const Args&) -> Value {
    if (!row_.tutorial.empty() && type_ != "scr") eng::CallIf(row_.level, row_.tutorial + ".first");
    Opened();
    return {};
  });
  Def("PreClose", [this](const Args&) -> Value { return OnPreClose(), Value(); });
  Def("Close", [this](const Args&) -> Value { return OnClose(), Value(); });
  Def("ItemFound", [](const Args&) -> Value { return {}; });
  Def("HoComplete", [this](const Args&) -> Value {
    // An item-list scene ends through the common dialog and never reaches Completed; an override
    // of that hook works only for Panel::Tasks.
    if (row_.panel == Panel::Items)
      eng::CallIf("common_impl", "DialogHo_Show");
    else
      Completed();
    return {};
  });
}

// Before Init or PreOpen has set type_, the current progress stands in for it. The result can be
// null, so callers test it.
Json* Frame::Record() {
  Json* rec = ProgressRecord(type_.empty() ? CurrentProgress() : type_, row_.win());
  if (!rec || !rec->is_object()) {
    eng::Log(name() + ": no progress " + row_.win() + " in " + type_);
    return nullptr;
  }
  return rec;
}

// Indexing with "state" adds a null member when there is none, so only a missing record gives a
// null pointer.
Json* Frame::State() {
  Json* rec = Record();
  return rec ? &(*rec)["state"] : nullptr;
}

bool Frame::Found(const std::string& key) {
  const Json* found = FindList(Record(), {"found"});
  if (!found) return false;
  return std::any_of(found->begin(), found->end(), [&](const Json& f) { return FindIsOf(f, key); });
}

std::vector<std::string> Frame::StepEvents() {
  std::vector<std::string> out;
  for (const StepLook& s : StepLooks()) out.push_back(s.event);
  return out;
}

// Gives 0 as well when the record or the task's entry is missing, so a step counts as not done
// unless its flag says otherwise.
int Frame::UnmarkDone(const std::string& key) {
  Json* rec = Record();
  const Json* entry = rec ? Find(*rec, {"unmark", key}) : nullptr;
  return FlagSet(entry, "done") ? 1 : 0;
}

void Frame::DeleteIf(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).del();
}

// type_ is read first so that SetUp can already use Record. The step looks and the restore are
// subscribed under the scene's name, the reward without one.
void Frame::OnInit() {
  type_ = CurrentProgress();
  eng::CallIf("room", "Define", {name()});
  G().relations[name()]["exitroom"] = row_.exit;
  SetUp();
  const std::string win_event = row_.win();
  if (CommonImpl* impl = CommonImpl::Get()) {
    HintRecord win;
    win.type = "win";
    win.room = row_.exit;
    win.zz = name();
    win.zz_gate = row_.entry_gate();
    impl->hint[win_event] = std::move(win);
  } else {
    eng::Log(name() + ".Init without common_impl");
  }
  cmn().AddSubscriber(win_event, [this] { RewardHandler(); });
  for (StepLook& s : StepLooks()) cmn().AddSubscriber(s.event, std::move(s.look), name());
  cmn().AddSubscriber(win_event, [this] { RestoreHandler(); }, name());
}

// Does nothing until the win is recorded. For "den" it sends inv_magicwater from spr_den_win to
// the inventory and deletes the gate gho_neartower_den.
void Frame::RewardHandler() {
  if (!cmn().IsEventDone(row_.win())) return;
  // Stays empty except for Magfigurine, whose follow-up must wait for the end of the flight.
  Value end;
  if (row_.extra == RewardExtra::Magfigurine)
    end = Value([] { eng::CallIf("level_inv", "ProcessGetMagfigurineAll", {"win_floormosaic"}); });
  eng::CallIf("interface", "InventoryItemAdd", {row_.reward, Obj("win"), end});
  DeleteIf(row_.entry_gate());
  if (row_.extra == RewardExtra::NoDrag && eng::Exists(row_.reward)) eng::O(row_.reward).drag(false);
}

// Rebuilds only an unfinished scene. type_ is refreshed first, since Record depends on it and the
// progress may have changed since Init.
void Frame::RestoreHandler() {
  type_ = CurrentProgress();
  if (cmn().IsEventDone(row_.win()) || row_.restore == Restore::Empty) return;
  RestoreSteps();
  if (row_.restore != Restore::StepsAndFinds && row_.restore != Restore::FindsInactive) return;
  Json* rec = Record();
  const Json* found = rec ? Find(*rec, {"found"}) : nullptr;
  if (!found || !found->is_array()) return;
  for (const Json& f : *found) {
    // An entry that is no object, or has no item name, is skipped, so one bad entry does not stop
    // the rest.
    const std::string item = f.is_object() ? Text(&f, "item") : "";
    if (item.empty() || !eng::Exists(item)) continue;
    eng::O(item).input(false).visible(false);
    if (row_.restore == Restore::FindsInactive) eng::O(item).active(false);
    DeleteIf(item + "_sh");
  }
}

// Runs at every entry. The picture-keeping switch goes on before any stage and is taken back in
// OnClose, so the two must stay paired.
void Frame::OnPreOpen() {
  type_ = CurrentProgress();
  if (row_.keep_pictures) eng::CallIf("int_itempanel_impl", "DONT_DELETE_ITEMS", {true});
  // Started empty each time; otherwise the tasks of the last visit would be listed again.
  list_ = Json::array();
  for (Stage s : row_.order.empty() ? kCanonical : row_.order) {
    Before(s);
    RunStage(s);
    if (s == Stage::FirstVisit) CheckState();
  }
}

// Called straight after the FirstVisit stage wherever a row puts it, so a new scene has its marks
// and begin state by then and only damaged data is replaced.
void Frame::CheckState() {
  Json* rec = Record();
  // A marked task's saved mark that is no record would refuse its step for
  // good: the task starts afresh.
  if (rec && cmn().IsEventDone(row_.opn()))
    for (const std::string& key : row_.marked) {
      const Json* entry = Find(*rec, {"unmark", key});
      const Json* done = entry && entry->is_object() ? SavedMember(*entry, "done") : nullptr;
      // A whole number from 0 to 1048576 is a good mark. Zero passes too, since the optional is
      // tested and not its value.
      if (done && Whole(*done, 0, 1 << 20)) continue;
      eng::Log(name() + ": the saved mark of task " + key + " " + (entry ? entry->dump() : "null") +
               " is damaged; the task starts afresh");
      cmn().SetMarkedTask({row_.name, key});
    }
  // A null begin state means the scene keeps no state, so there is nothing to check.
  Json begin = BeginState();
  if (begin.is_null()) return;
  // A missing state is handed to StateOk as null, so an override must expect null as well as a
  // wrong shape.
  const Json* saved = rec ? Find(*rec, {"state"}) : nullptr;
  if (!rec || StateOk(saved ? *saved : Json())) return;
  eng::Log(name() + ": the saved state " + (saved ? *saved : Json()).dump() + " is damaged; the scene starts afresh");
  (*rec)["state"] = std::move(begin);
}

void Frame::RunStage(Stage s) {
  switch (s) {
    case Stage::SetUp:
      // Later entries leave here, so OnceSetUp and the Bind::Once binding happen once in the
      // module's life.
      if (set_up_) return;
      set_up_ = true;
      OnceSetUp();
      if (row_.bind == Bind::Once) BindFinds();
      return;
    case Stage::Ambience:
      SoundEnv(row_.ambience);
      return;
    case Stage::FirstVisit:
      // The opening event guards everything below: without this return, a second entry would set
      // up the records again and overwrite the saved state.
      if (cmn().IsEventDone(row_.opn())) return;
      cmn().InitHo({row_.name});
      cmn().SetEventDone(row_.opn());
      for (const std::string& key : row_.marked) cmn().SetMarkedTask({row_.name, key});
      if (Json begin = BeginState(); !begin.is_null())
        if (Json* rec = Record()) (*rec)["state"] = std::move(begin);
      return;
    case Stage::Bind:
      if (row_.bind == Bind::EachEntry) BindFinds();
      return;
    case Stage::List:
      // Each call takes the list so far and returns it with one more entry. By default the hint
      // for key aaa of "den" is [["spr_den_aaa"]].
      for (const std::string& key : row_.keys) {
        Steps steps = Hint(key);
        Json hint = Json::array();
        for (const auto& step : steps) hint.push_back(step);
        Value list(list_);
        if (row_.panel == Panel::Tasks) {
          const bool marked = std::find(row_.marked.begin(), row_.marked.end(), key) != row_.marked.end();
          list = eng::CallIf("interface", "TaskPanelTaskAdd", {list, key, 1, marked ? 1 : 0, hint});
        } else {
          list = eng::CallIf("interface", "ItemPanelItemAdd", {list, key, hint});
        }
        // An answer that is no array, as when the interface gives nothing, keeps the entries
        // gathered so far.
        if (list.json().is_array()) list_ = list.json();
      }
      return;
    case Stage::Music:
      SoundHoTheme(true);
      return;
    case Stage::Show:
      eng::CallIf("interface", row_.panel == Panel::Tasks ? "TaskPanelShow" : "ItemPanelShow", {list_});
      return;
    case Stage::Restore:
      RestoreLook();
      return;
    case Stage::OwnPanel:
      if (row_.own_panel) eng::CallIf("int_taskpanel_impl", "HideTextPanel", {row_.name});
      return;
  }
}

// For key aaa of "den" the zones are spr_den_aaa, obj_den_aaa_1 and obj_den_aaa_2; those that do
// not exist are skipped. The key is captured by copy because the handler outlives the loop.
void Frame::BindFinds() {
  for (const std::string& key : row_.keys) {
    // A find's extra zones are the same find.
    for (const std::string& obj : {Obj(key), "obj_" + row_.name + "_" + key + "_1", "obj_" + row_.name + "_" + key + "_2"})
      if (eng::Exists(obj)) eng::O(obj).on(eng::Ev::Down, [this, key] { Click(key); });
  }
}

void Frame::Click(const std::string& key) {
  // A key counts once, whatever zone of it still takes a click.
  if (Found(key)) {
    eng::Log(name() + ": " + key + " is found already");
    return;
  }
  // A scene's override takes over from here and must report the find itself, or call PlainFind.
  OnFind(key);
}

// The two reports take their arguments in opposite order: object then key for tasks, key then
// object for items. The shadow goes even when the report is dropped.
void Frame::PlainFind(const std::string& key) {
  const std::string obj = Obj(key);
  if (row_.panel == Panel::Tasks) {
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, key);
  } else {
    ReportItem(key, obj);
  }
  DeleteIf(obj + "_sh");
}

// The check is repeated here although Click made it, since a scene may report later, after its own
// animation, when the key may already be recorded.
bool Frame::ReportTask(const std::string& obj, const std::string& key, bool no_anim) {
  if (Found(key)) {
    eng::Log(name() + ": a second report of " + key + " dropped");
    return false;
  }
  cmn().HoTaskFind({obj, key, no_anim});
  return true;
}

// The panel gets the picture's name built from the key, itm_den_aaa for aaa in "den", beside the
// object that was clicked.
bool Frame::ReportItem(const std::string& key, const std::string& clicked) {
  if (Found(key)) {
    eng::Log(name() + ": a second report of " + key + " dropped");
    return false;
  }
  cmn().HoItemFind({clicked, "itm_" + row_.name + "_" + key});
  return true;
}

// The order matters: the step's value is recorded before its look runs, and the lock is freed
// last, so input held by it stays blocked until the look has been called. A null lock is allowed.
void Frame::StepDone(const std::string& key, int value, const std::string& event, SharedLock lock) {
  if (row_.panel == Panel::Tasks) cmn().UnmarkTask({row_.name, key});
  if (Json* rec = Record()) {
    Json* entry = Find(*rec, {"unmark", key});
    // The value goes only into an entry that exists; a task that was never marked is traced and
    // gets no new one.
    if (entry && entry->is_object())
      (*entry)["done"] = value;
    else
      eng::Log(name() + ": task " + key + " was never marked");
  }
  cmn().CallEventHandler(event);
  if (lock) lock->Release();
}

// The scene's Leaving hook runs last, after the panel was told to hide.
void Frame::OnPreClose() {
  SoundHoTheme(false);
  eng::CallIf("interface", row_.panel == Panel::Tasks ? "TaskPanelHide" : "ItemPanelHide");
  Leaving();
}

// Undoes what the OwnPanel stage and OnPreOpen switched, under the same row flags, before the
// scene's Closed hook.
void Frame::OnClose() {
  if (row_.own_panel) eng::CallIf("int_taskpanel_impl", "ShowTextPanel", {row_.name});
  if (row_.keep_pictures) eng::CallIf("int_itempanel_impl", "DONT_DELETE_ITEMS", {false});
  Closed();
}

}  // namespace game::ho
