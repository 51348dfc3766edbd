/*
 * Sets up the `common_impl` module and carries out its save, place and cursor services. The
 * constructor registers the named operations, and Init then returns the level state to its start,
 * so hints and place hooks must be added after it. Hint records live in a map by event whose nodes
 * are recycled between levels through a store kept for the run. Place hooks are added by kind and
 * place and run in that order. Most of the rest reads or writes the shared save record directly.
 */
#include "game/levels/common/common_impl.h"
#include "game/levels/common/common_impl_hints.h"

#include "game/levels/common/port.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/kept_text.h"
#include "engine/kept_value.h"
#include "engine/text_hash.h"
#include "game/levels/common/achievement_record.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/name_order.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

// The phone hub comes with the module, before its Init, so that it starts
// afresh at every level.
CommonImpl::CommonImpl() : eng::Module("common_impl") {
  // Operations are registered here and not in Init, so they can be called by name, Init included,
  // as soon as the module exists.
  DefineOperations();
  lock_book_ = this;
  if (eng::Engine::current()) eng::E().modules().Put(std::make_unique<Port>());
}

CommonImpl::~CommonImpl() {
  // The newest module owns the lock book. If a successor was built before this one is destroyed,
  // the pointer already names the successor and must be left alone.
  if (lock_book_ == this) lock_book_ = nullptr;
  DropHints(hint);
}

// Gives null when no engine is running or the module is not loaded, so callers have to test the
// result.
CommonImpl* CommonImpl::Get() {
  return eng::Engine::current() ? eng::E().modules().Find<CommonImpl>("common_impl") : nullptr;
}

const HintStr& HintText(std::string_view text) { return HintText(eng::Keep(text)); }

// Each text sits behind its own pointer, so growth of the list moves pointers and not texts, and
// references handed out earlier stay good.
const HintStr& HintText(const eng::KeptText& name) {
  // Never freed: a copy of a list may outlive the static objects at exit.
  static auto* kept = new std::vector<std::unique_ptr<HintStr>>;
  return eng::KeptValue(*kept, name, [&name] {
    HintStr made(name.text);
    // Copies share its text, which a move leaves where it is.
    made.MakeLasting();
    return made;
  });
}

namespace {
using HintNodes = std::vector<std::map<std::string, HintRecord>::node_type>;
// More than the largest level has records; the rest are freed.
constexpr size_t kKeptHintNodes = 2048;

// The full capacity is reserved once; as DropHints stops at that number, storing a node never
// makes the list reallocate.
HintNodes& KeptHintNodes() {
  static auto* nodes = [] {
    auto* n = new HintNodes;
    n->reserve(kKeptHintNodes);
    return n;
  }();
  return *nodes;
}
}  // namespace

// Gives a blank record for the event. An existing record is emptied in place, otherwise a stored
// node is reused, and only with an empty store is a new one allocated.
HintRecord& FreshHint(std::map<std::string, HintRecord>& hint, const std::string& event) {
  // The position found serves both the test for an existing key and the insertion, so the map is
  // searched once.
  auto at = hint.lower_bound(event);
  if (at != hint.end() && at->first == event) return at->second = HintRecord();
  HintNodes& kept = KeptHintNodes();
  if (kept.empty()) return hint.try_emplace(at, event)->second;
  auto node = std::move(kept.back());
  kept.pop_back();
  // A map key can be changed only while its node is outside a map. The record inside needs no
  // clearing, since DropHints emptied it before storing the node.
  node.key() = event;
  return hint.insert(at, std::move(node))->second;
}

// Empties the map into the store until the store is full, then frees what is left. With 2000 nodes
// stored and 100 in the map, 48 are kept and 52 are freed.
void DropHints(std::map<std::string, HintRecord>& hint) {
  HintNodes& kept = KeptHintNodes();
  while (!hint.empty() && kept.size() < kKeptHintNodes) {
    auto node = hint.extract(hint.begin());
    // Its call may hold on to a module of the level that is over.
    node.mapped() = HintRecord();
    kept.push_back(std::move(node));
  }
  hint.clear();
}

// The pointer stays good while other events are added, but not past DropHints, which takes the
// node out of the map.
const HintRecord* CommonImpl::Hint(const std::string& event) const {
  auto it = hint.find(event);
  return it == hint.end() ? nullptr : &it->second;
}

std::vector<const HintRecord*> CommonImpl::Hints(const std::vector<std::string>& events,
                                                 const std::vector<uint32_t>& order) const {
  // Results keep the positions of `events`, not name order: for {"b", "a"} with a record only for
  // "a", the list is {null, record of "a"}.
  std::vector<const HintRecord*> recs(events.size(), nullptr);
  ForEachListed(hint, events, order, [&recs](uint32_t k, const HintRecord& rec) { recs[k] = &rec; });
  return recs;
}

void CommonImpl::DefineOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Init", this, &CommonImpl::Init);
  DefineProgressOperations();
  DefineLockOperations();
  DefineBbtOperations();
  DefineGateOperations();
  DefineUtilityOperations();
  DefineDialogOperations();
  DefineHudOperations();
  DefineHintOperations();
  DefineHintFxOperations();
  DefineSmartHintOperations();
  DefineConversationOperations();
  DefineUseOperations();
  DefineMgOperations();
  DefineHoOperations();
  DefineSoundOperations();
  DefineMicroOperations();
  DefineTypingOperations();
  DefineLibraryOperations();
  DefineNoteOperations();
  DefineBackOperations();
  DefineFxOperations();
  DefinePlusOperations();
  DefineVideoOperations();
  DefineFlashbackOperations();
  Def("ProfileInit", this, &CommonImpl::ProfileInit);
  Def("ProgressReset", [this](const Args& a) -> Value {
    ProgressReset(Arg(a, 0).str(), Arg(a, 1));
    return {};
  });
  Def("UpdateGameMode", this, &CommonImpl::UpdateGameMode);
  Def("SaveInterfaceTimers", this, &CommonImpl::SaveInterfaceTimers);
  Def("GotoRoom", [this](const Args& a) -> Value {
    GotoRoom(Arg(a, 0).str(), Arg(a, 1).truthy(), Arg(a, 2).truthy());
    return {};
  });
  // The script's function is captured by value so that it outlives this call, and it is later run
  // without arguments.
  Def("ZRMeventAdd", [this](const Args& a) -> Value {
    Value f = Arg(a, 2);
    ZRMeventAdd(Arg(a, 0).str(), Arg(a, 1).str(), [f] { f(); });
    return {};
  });
  Def("ZRMeventRun", [this](const Args& a) -> Value {
    ZRMeventRun(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("GotoSubRoom", [this](const Args& a) -> Value {
    GotoSubRoom(Arg(a, 0).str(), Arg(a, 1), Arg(a, 2));
    return {};
  });
  Def("CloseSubRoom", this, &CommonImpl::CloseSubRoom);
  Def("ShCur", this, &CommonImpl::ShCur);
  // Reads and writes go straight to the member, so scripts and C++ code see the same value.
  DefField("is_in_map", [this] { return eng::Value(is_in_map); }, [this](const eng::Value& v) { is_in_map = v.integer(); });
  // Nil means that the event has no record; a record without a zoom-in gives "" instead.
  Def("GetHintZz", [this](const Args& a) -> Value {
    const HintRecord* h = Hint(Arg(a, 0).str());
    return h ? Value(h->zz.str()) : Value();
  });
}

namespace {
// The system dialogs' button texts, with their own sizes where they differ.
const Json& DialogButtonTexts() {
  static const Json kList = {
      "txt_dialog_addprofile_button_left",
      "txt_dialog_addprofile_button_center",
      "txt_dialog_addprofile_button_right",
      "txt_dialog_common_button_left",
      "txt_dialog_common_button_center",
      "txt_dialog_common_button_right",
      "txt_dialog_togglescreen_button_center",
      "txt_dialog_profile_button_left",
      "txt_dialog_profile_button_center",
      "txt_dialog_profile_button_right",
      "txt_dialog_playchoice_std_button_play",
      "txt_dialog_playchoice_std_button_reset",
      "txt_dialog_playchoice_ext_button_play",
      "txt_dialog_playchoice_ext_button_reset",
      "txt_dialog_playchoice_button_center",
      Json::array({"txt_dialog_gamemode_button_custom", 18}),
      "txt_dialog_gamemode_button_left",
      "txt_dialog_gamemode_button_center",
      "txt_dialog_gamemode_button_right",
      Json::array({"txt_dialog_options_button_gamemode", 20}),
      Json::array({"txt_dialog_options_button_credits", 20}),
      "txt_dialog_options_button_left",
      "txt_dialog_options_button_center",
      "txt_dialog_options_button_right",
      "txt_dialog_gamemode_custom_button_center",
  };
  return kList;
}
}  // namespace

// Can run again on the same module: members are reset one by one, so a new member that holds level
// state needs its own line here.
void CommonImpl::Init() {
  eng::Log("common_impl.Init()");
  LoadStandardCursors();
  const bool editor = eng::E().platform().facts.editor;
  if (Common* c = Common::Get()) {
    c->SetCheaterKeyF(1, "level", "", "");
    // Keys 6 to 8 are set in the editor alone, the others on every run.
    if (editor) {
      c->SetCheaterKeyF(6, "levelext", "opn_fountext", "rm_nearfountext");
      c->SetCheaterKeyF(7, "levelext", "opn_ruinesext", "rm_ruinesext");
      c->SetCheaterKeyF(8, "levelext", "use_vaultwheelext", "rm_nearfountext");
    }
    c->SetCheaterKeyF(2, "level", "get_bagprincess", "rm_tower");
    c->SetCheaterKeyF(3, "level", "opn_oldcastle", "rm_oldcastle");
    c->SetCheaterKeyF(4, "levelext", "opn_entrypointext", "rm_entrypointext");
  }
  if (editor && eng::Exists("txt_dialog_options_info")) eng::O("txt_dialog_options_info").visible(true);

  subscribers_included = true;
  animtime = 0.3;
  note_scale = {};
  plus_param = {};
  // Used in place of a plain clear so that the nodes go back to the store from which FreshHint
  // takes them.
  DropHints(hint);
  notes_initialized_loc.clear();
  notes.Reset();
  videos.Reset();
  mmgZoomInitSfx.clear();
  // Unset, as opposed to empty, means not built yet, so the new level's items are collected
  // afresh.
  inv_plus_.reset();
  PutInvPlusOnInterface();
  ZzCompleteChecked.clear();
  // Hooks of the previous level go here; any registered before Init are lost.
  for (auto& places : zrm_events_) places.clear();
  bbt_character.clear();
  bbt_voice.clear();
  bbt_voice_text.clear();
  DialogHo_Show_Custom = nullptr;
  DialogHo_Hide_Custom = nullptr;
  hud.Reset();
  hint_button.Reset();
  hint_pointer.Reset();
  smart_hint.Reset();

  // The cmn members forward to this module by name: nothing to put.
  ld_ = std::make_unique<LdHub>(this);
  // These assignments destroy the earlier hubs, so a pointer taken from ld_hub() or int_hub() must
  // not be kept across Init.
  int_ = std::make_unique<IntHub>(true);

  audio = {};
  volume_fade = false;
  dialog_voice = dialog_soundtrack = dialog_env = 0;
  sound.Reset();
  micro_counts_.clear();
  print.clear();

  // The array holds the outline size first and then three colour parts: {2, 0, 0, 0} is passed on
  // as size 2 and colour {0, 0, 0}. The 24 is the text size for entries that bring none.
  auto outline = ButtonTextOutlineColor();
  SetButtonTextColor(DialogButtonTexts(), 24, outline[0], Rgb{outline[1], outline[2], outline[3]});
  is_in_map = 0;
}

// --- save record --------------------------------------------------------------


void CommonImpl::ProfileInit() {
  // Replaces the whole achievements record, earned ones included, but leaves the other keys of the
  // save as they are.
  Json& rec = Save();
  rec["bonusunlock"] = false;
  rec["extraunlock"] = false;
  rec["achievements"] = AchievementDefaults();
}

// Clears what belongs to one progress type. The second argument is not used, and the per-run
// "data" and "done" parts are emptied whichever type is given.
void CommonImpl::ProgressReset(const std::string& type, const eng::Value&) {
  Json& rec = Save();
  // A missing achievements record is not created here, as AchievementKey fills in defaults when a
  // key is next asked for.
  if (Json* ach = Find(rec, {"achievements"}); ach && ach->is_object()) {
    (*ach)["data"] = {{"std", Json::object()}, {"ext", Json::object()}, {"scr", Json::object()}};
    (*ach)["done"] = Json::object();
    // Only these two types have chapter counters; for another type the counters stay untouched.
    if (type == "std" || type == "ext") {
      const char* mine = type == "std" ? "counter_std" : "counter_ext";
      const char* other = type == "std" ? "counter_ext" : "counter_std";
      for (const char* series : {"ho_without_hint", "mg_without_skip", "ho_less_3min"}) {
        // The running count starts from what the other chapter has reached. Resetting "std" while
        // counter_ext holds 4 for a series leaves 4 in "data" and 0 in counter_std.
        double others = Num(Find(*ach, {other}), series, 0);
        (*ach)["data"][series] = {{"counter", others}};
        Json& own = EnsureObject(*ach, {mine});
        own[series] = 0;
        // The count and its list of rooms are cleared together, so that they keep describing the
        // same series.
        own[std::string(series) + "_rooms"] = Json::array();
      }
    }
  }
  // A type without a chapter leaves the common record alone.
  if (std::string chapter = ChapterOfType(type); !chapter.empty()) CommonRecord(type)["chapter"] = chapter;
  if (Json* mini = Find(rec, {"minibackpostfix"}); mini && mini->is_object()) (*mini)[type] = Json::object();
  rec["investigation"] = 1;
  // Has to match the key that the task code builds from the current progress, or the old objective
  // would survive the reset.
  rec.erase("task_current_" + type);
}

// The mode comes from the save and not from the argument, so the save must be updated before this
// is called.
void CommonImpl::UpdateGameMode(int) {
  const Json& rec = Save();
  int mode = GameModeOf(rec);
  // Mode 2 hides the markers and mode 3 shows them only with "plus_inv" set; every other mode
  // shows them.
  bool visible = !(mode == 2 || (mode == 3 && !Truthy(Find(rec, {"gamemode_custom", "plus_inv"}))));
  auto mark = [visible](const std::string& marker) {
    eng::Obj m(marker);
    if (!m.exists()) return;
    m.visible(visible).pos(25, -33).scale(0.95, 0.95);
  };
  eng::Obj hub("obj_inventory_complex_hub");
  if (!hub.exists()) return;
  for (const eng::Obj& child : hub.children()) {
    // The part after the child name's second underscore.
    const std::string& n = child.name();
    size_t first = n.find('_');
    size_t second = first == std::string::npos ? std::string::npos : n.find('_', first + 1);
    // A child named "obj_inventory_lamp_oil" gives "lamp_oil" and so the marker
    // "spr_lamp_oil_plus". Names with fewer than two underscores are passed over.
    if (second != std::string::npos) mark("spr_" + n.substr(second + 1) + "_plus");
  }
  eng::Obj inv("obj_int_inventory");
  if (!inv.exists()) return;
  for (const eng::Obj& child : inv.children()) {
    const std::string prefix = "hub_int_inventory_";
    // Here the item follows a fixed prefix: "hub_int_inventory_rope" leads to "spr_rope_plus".
    if (StartsWith(child.name(), prefix)) mark("spr_" + child.name().substr(prefix.size()) + "_plus");
  }
}

// Acts only in the "sgm" progress. Without an answer from the panel the time saved before is kept,
// not overwritten with 0.
void CommonImpl::SaveInterfaceTimers() {
  if (prg().current != "sgm") return;
  eng::Value t = eng::CallIf("int_panelsgm", "GetTime");
  if (!t.is_nil()) CommonRecord("sgm")["time"] = t.num();
}

// --- rooms and zoom-ins ------------------------------------------------------------

namespace {
// The hook kinds by their place in the hook table; -1 for another word.
int HookKind(std::string_view kind) {
  // A word's position is its index into zrm_events_, which has eight slots, so a new kind needs a
  // larger array as well.
  static constexpr std::string_view kKinds[] = {"PreOpenBefore",  "PreOpenAfter",  "OpenBefore",  "OpenAfter",
                                                "PreCloseBefore", "PreCloseAfter", "CloseBefore", "CloseAfter"};
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kind == kKinds[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

bool IsHookKind(std::string_view kind) { return HookKind(kind) >= 0; }

// An unknown kind is logged and the hook dropped, since -1 cannot serve as an index.
void CommonImpl::ZRMeventAdd(std::string_view kind, const std::string& place, std::function<void()> f) {
  const int k = HookKind(kind);
  if (k < 0) {
    eng::Log("ZRMeventAdd: unknown hook kind " + std::string(kind));
    return;
  }
  // The place name is kept for the whole run, so it should come from the level tables and not be
  // put together on the fly.
  zrm_events_[static_cast<size_t>(k)].push_back({HintText(place), std::move(f)});
}

// Runs the hooks of one kind whose place matches, in the order they were added. A hook added while
// these run waits for the next call, even for the same place.
void CommonImpl::ZRMeventRun(std::string_view kind, const std::string& place) {
  const int k = HookKind(kind);
  if (k < 0) {
    eng::Log("ZRMeventRun: unknown hook kind " + std::string(kind));
    return;
  }
  if (place.empty()) return;
  // A copy: a hook may register further hooks.
  std::vector<std::function<void()>> hooks;
  for (const PlaceHook& h : zrm_events_[static_cast<size_t>(k)])
    if (h.place == place) hooks.push_back(h.f);
  // An empty function can be registered, and calling one would throw, hence the test.
  for (auto& h : hooks)
    if (h) h();
}

// Does the game's part of a room change: hint effects go first, then the room is noted for the
// map. The two flags are not read.
void CommonImpl::GotoRoom(const std::string& room, bool, bool) {
  eng::CallIf("common_impl", "DeleteHintFx");
  // A menu flag that was never set counts as not being in a menu.
  bool menu = cmn().is_inmenunow.value_or(false);
  // The map keeps the last story room while a menu screen is shown.
  if (NamePrefix(room).value_or("") == "rm" && !IsMenuScreen(room) && !menu)
    CommonRecord(CurrentProgress())["currentmaproom"] = room;
  if (room == "rm_credits") eng::CallIf("rm_credits", "SaveGameWinState");
}

// Hint leftovers are removed and the cheater told before the zoom-in opens. A start that is not a
// point becomes the cursor's position, and such an end becomes {512, 350}.
void CommonImpl::GotoSubRoom(const std::string& zz, const eng::Value& pos_beg, const eng::Value& pos_end) {
  eng::CallIf("common_impl", "DeleteHintFx");
  if (eng::Exists("obj_hint_obj_int_frame_subroom_button")) eng::O("obj_hint_obj_int_frame_subroom_button").del();
  eng::CallIf("interface", "CheaterUpdateSubroom", {zz});
  if (Subroom* s = Subroom::Get()) s->Open(zz, eng::PointOr(pos_beg, eng::Cursor()), eng::PointOr(pos_end, {512, 350}));
}

// The framework closes the zoom-in first; the empty name then tells the cheater that none is open.
void CommonImpl::CloseSubRoom() {
  if (Common* c = Common::Get()) c->CloseSubRoom();
  eng::CallIf("common_impl", "FrameSubroom_Click");
  eng::CallIf("interface", "CheaterUpdateSubroom", {""});
}

// --- cursors --------------------------------------------------------------------

void CommonImpl::LoadStandardCursors() {
  // Without the framework module there is nowhere to load cursors into, so the call does nothing.
  Common* c = Common::Get();
  if (!c) return;
  static const struct {
    const char* name;
    const char* path;
    int system;
  } kCursors[] = {
      {"CURSOR_NULL", "", 0},
      {"CURSOR_DEFAULT", "assets/cursors/cursor", 2},
      {"CURSOR_LOUPE", "assets/cursors/cursor_loupe", 10},
      {"CURSOR_GET", "assets/cursors/cursor_get", 4},
      {"CURSOR_HAND", "assets/cursors/cursor_hand", 4},
      {"CURSOR_USE", "assets/cursors/cursor_use", 4},
      {"CURSOR_DOWN", "assets/cursors/cursor_down", 10},
      {"CURSOR_UP", "assets/cursors/cursor_up", 10},
      {"CURSOR_LEFT", "assets/cursors/cursor_left", 10},
      {"CURSOR_RIGHT", "assets/cursors/cursor_right", 10},
      {"CURSOR_LOCK", "assets/cursors/cursor_lock", 8},
      {"CURSOR_TALK", "assets/cursors/cursor_talk", 4},
      {"CURSOR_HELPER1", "assets/cursors/cursor_helper1_use", 4},
      {"CURSOR_HELPER1_DRAG", "assets/cursors/cursor_helper1_drag_static", 2},
      {"CURSOR_HELPER1_HOWER", "assets/cursors/cursor_helper1_drag_hover", 4},
  };
  for (const auto& k : kCursors) c->CursorLoad(k.name, k.path, k.system);
}

// Modes below 3 show the requested cursor, mode 3 only with the custom "cursor" option set, and
// higher modes always get the default one.
void CommonImpl::ShCur(int cursor) {
  const Json& rec = Save();
  int mode = GameModeOf(rec);
  bool special = mode < 3 || (mode == 3 && Truthy(Find(rec, {"gamemode_custom", "cursor"})));
  if (!special) {
    SetCursor(CURSOR_DEFAULT);
    return;
  }
  // The helper cursor needs a helper that exists and takes input; otherwise the ordinary use
  // cursor stands in for it.
  if (cursor == CURSOR_HELPER1) {
    eng::Obj helper("int_helper");
    if (!helper.exists() || !helper.input()) cursor = CURSOR_USE;
  }
  SetCursor(cursor);
}

}  // namespace game
