// Level switching, level loading and the menu's entry operations.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/name_order.h"
#include "game/shared/common/names.h"
#include "game/shared/common/replay_scenes.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

// Each listed event's record of a progress object, made (as nothing) where
// missing, by the list's positions: one walk along the names sorted and the
// records. Nothing when the progress is no object.
std::vector<Json*> RecordsOf(Json& progress, const std::vector<std::string>& events) {
  std::vector<Json*> records;
  if (events.empty()) return records;
  if (progress.is_null()) progress = Json::object();
  if (!progress.is_object()) return records;
  records.resize(events.size());
  ForEachListedMade(progress.get_ref<Json::object_t&>(), events, NameOrder(events),
                    [&records](uint32_t k, Json& record) { records[k] = &record; });
  return records;
}

// A record's done and start are 0 or 1; anything else is repaired, with a
// trace line. A damaged done is not done, unless a later step shows it was
// (see LevelLoad): the step is played again, and the handlers of the events
// around it rebuild the rest. Its start goes with it, as a started step has
// its handlers replayed as if done, unless the record keeps a begun game's
// progress; a damaged start holds where it does. Returns whether done was
// damaged.
bool RepairFlags(const std::string& type, const std::string& event, Json& record) {
  auto repair = [&](const char* key, int to, const char* why) {
    eng::Log("LevelLoad: /progress/" + type + "/" + event + "/" + key + " is " + record[key].dump() + why +
             std::to_string(to) + " used instead");
    record[key] = to;
  };
  const bool progress = record.contains("state") || record.contains("skiptimer") || record.contains("found");
  const bool damaged = !EventFlag(&record, "done");
  if (damaged) repair("done", 0, ", not 0 or 1; ");
  if (!EventFlag(&record, "start"))
    repair("start", FlagSet(&record, "done") || progress ? 1 : 0, ", not 0 or 1; ");
  else if (damaged && FlagSet(&record, "start") && !progress)
    repair("start", 0, " with done damaged; ");
  return damaged;
}

}  // namespace

void Common::LevelSwitch(const std::string& level_arg, const eng::Value& param) {
  std::string level = level_arg;
  // The level often comes from the save record: it only ever picks one of
  // the known levels, never a path.
  if (!IsKnownLevel(level)) {
    eng::Log("LevelSwitch: unknown level " + level + ", switching to menu");
    level = "menu";
  }
  // Widgets go with the level: destroy them and drop their units, so that
  // nothing of this level is called after the switch.
  for (const eng::Obj& child : eng::InterfaceRoot().children()) {
    const std::string& name = child.name();
    if (eng::Module* m = eng::Mod(name)) {
      m->CallIf("Destroy");
      eng::E().modules().Unload(name + "_impl");
      eng::E().modules().Unload(name);
    }
  }
  eng::TextCall start{false, "common", "Start", {eng::Value(level)}};
  if (!param.is_nil()) start.args.emplace_back(param.str());
  eng::Log("LevelSwitch " + eng::FormatTextCall(start));
  eng::Send(eng::msg::kLoadingScreen, {{"visible", true}});
  eng::E().SwitchLevel(kCommonPath, start);
}

void Common::LoadPlaceModules(const std::string& level, const std::vector<std::string>& names) {
  GameTable& g = G();
  std::string path;
  for (const std::string& name : names) {
    path.assign("assets/levels/").append(level).append("/").append(name).append("/mod_").append(ShortName(name));
    eng::Load(path);
    if (eng::Engine::current()) {
      eng::Scene& scene = eng::E().scene();
      eng::Object* place = scene.Find(name);
      eng::Object* hub = place ? scene.Find("room_hub") : nullptr;
      if (hub) scene.Attach(place, hub);
    }
    if (g.built && g.has_relations) {
      // Emptied in place: the place's record starts afresh with each load.
      eng::Json& r = g.relations[name];
      if (r.is_object())
        r.get_ref<eng::Json::object_t&>().clear();
      else
        r = eng::Json::object();
    }
    eng::Call(name, "Init");
  }
}

void Common::LevelLoad(const std::string& level, const std::string& type, const std::string& startroom,
                       const eng::Value& debugkey) {
  GameTable& g = G();
  LoadPlaceModules(level, g.room_names);

  eng::Engine& e = eng::E();
  eng::LoadResult loaded = e.profiles().Load();
  level_loading_ = true;
  e.SetLevelLoading(true);
  if (loaded != eng::LoadResult::Ok) {
    eng::Log("FATAL ERROR!!! Save doesn't exist!");
  } else {
    Json& rec = Save();
    UpdateGameMode(GameModeOf(rec));
    rec["currentprogress"] = type;
    Json& progress = EnsureObject(rec, {"progress", type});
    CommonRecord(type)["chapter"] = level;
    eng::CallIf("interface", "InventoryAutoHideLoad");
    // A saved recharge beyond the most the button saves is damaged: the hint
    // is left charged rather than held back for that long.
    const double most = eng::CallIf("interface", "ButtonHintGetTimeMost").num(1);
    eng::CallIf("interface", "ButtonHintReload", {Real(ProgressCommon(type), "hinttimer", 0, most).value_or(0)});
    int key = debugkey.is_nil() ? 0 : debugkey.integer();
    if (key > 0) DebugJump(type, key);
    // A record saved as null is damaged; one not saved yet is new.
    std::vector<bool> saved_null(g.progress_names.size());
    for (size_t k = 0; k < g.progress_names.size(); ++k)
      if (auto it = progress.find(g.progress_names[k]); it != progress.end() && it->is_null()) saved_null[k] = true;
    const std::vector<Json*> records = RecordsOf(progress, g.progress_names);
    auto record = [&](size_t k) -> Json& { return records.empty() ? progress[g.progress_names[k]] : *records[k]; };
    std::vector<size_t> damaged;
    // A record the game wrote has its done flag: one without it was emptied.
    std::vector<bool> unflagged(g.progress_names.size());
    for (size_t k = 0; k < g.progress_names.size(); ++k) {
      const std::string& ev = g.progress_names[k];
      Json& r = record(k);
      bool lost = !r.is_object() && (!r.is_null() || saved_null[k]);
      unflagged[k] = r.is_object() && !r.contains("done");
      if (!r.is_object()) {
        if (lost) eng::Log("LevelLoad: /progress/" + type + "/" + ev + " is " + r.dump() + ", not a record");
        r = {{"done", 0}, {"start", 0}};
      }
      if ((RepairFlags(type, ev, r) || lost || unflagged[k]) && !FlagSet(&r, "done")) damaged.push_back(k);
    }
    // A damaged step that later steps build on was done: last first, so that
    // a step told done tells of those before it.
    for (auto it = damaged.rbegin(); it != damaged.rend(); ++it) {
      const std::string& ev = g.progress_names[*it];
      const std::string by = eng::CallIf("common_impl", "ShownDoneBy", {ev}).str();
      if (by.empty()) continue;
      Json& r = record(*it);
      if (unflagged[*it]) eng::Log("LevelLoad: /progress/" + type + "/" + ev + " is " + r.dump() + ", without its flags");
      eng::Log("LevelLoad: /progress/" + type + "/" + ev + " done, as " + by + " is");
      r["done"] = 1;
      r["start"] = 1;
    }
    // A damaged step left undone is played again: until then the bar is
    // without what it gives and keeps what it takes.
    for (size_t k : damaged)
      if (!FlagSet(&record(k), "done"))
        if (const std::string bar = eng::CallIf("common_impl", "BarUntilDone", {g.progress_names[k]}).str(); !bar.empty())
          eng::Log("LevelLoad: /progress/" + type + "/" + g.progress_names[k] + " is played again: " + bar);
    for (size_t k = 0; k < g.progress_names.size(); ++k) {
      const Json& r = record(k);
      if (FlagSet(&r, "done") || FlagSet(&r, "start")) cmn_->queue.AddSubscribersToQueue(g.progress_names[k]);
    }
  }
  prg_->current = type;
  for (const std::string& name : g.room_names) eng::CallIf(name, "Load");
  SetCursor(CURSOR_DEFAULT);
  // A level played without the profile's record must not save over it.
  if (loaded == eng::LoadResult::Ok)
    eng::CallIf("room", "SetAutosave", {true});
  else
    eng::Log("LevelLoad: autosave stays off without a loaded record");
  eng::CallIf("common_impl", "SmartHint_Init");

  if (type == "scr" && ReplayStartPlace(startroom, "LevelLoad") == kReplayHub) {
    // The hub is one of the level's own rooms, loaded above.
    GotoRoom(kReplayHub, false, true);
  } else if (type == "scr") {
    const std::string& scene = startroom;
    // The extras' lists name the folder; a replay level started without the
    // menu before it finds it all the same.
    std::string marker = ReplayFolderSuffix(scene);
    std::string short_name = ShortName(scene);
    eng::Load("assets/levels/level" + marker + "/" + scene + "/mod_" + short_name);
    if (eng::Exists(scene) && eng::Exists("room_hub")) eng::O(scene).attach(eng::O("room_hub"));
    if (StartsWith(scene, "mg_")) {
      eng::Call(scene, "Init");
      GotoRoom(scene, false, true);
    } else {
      if (g.has_relations) g.relations[scene] = eng::Json::object();
      eng::Call(scene, "Init");
      GotoRoom(scene, false, true);
      cmn_->queue.AddSubscribersToQueue("win_" + short_name);
      if (FlagSet(ProgressRecord(prg_->current, "opn_" + short_name), "done")) CallRoomEventHandlers(scene);
    }
  } else {
    GotoStartRoom(startroom);
  }
  level_loading_ = false;
  e.SetLevelLoading(false);
  CheaterReset();
}

void Common::DebugJump(const std::string& type, int key) {
  // A jump rewrites the story: only a registered key of a debug build.
  const CheaterKey* entry = CheaterKeyF(key);
  if (!eng::E().platform().facts.debug || !entry) {
    eng::Log("LevelLoad: debug jump " + std::to_string(key) + " refused: " +
             (entry ? "no debug switch" : "no key registered"));
    return;
  }
  Json& rec = Save();
  if (Json* ach = Find(rec, {"achievements"}); ach && ach->is_object())
    (*ach)["data"] = {{"std", Json::object()}, {"ext", Json::object()}};
  Json& progress = EnsureObject(rec, {"progress", type});
  Json& common = CommonRecord(type);
  if (!entry->startroom.empty())
    common["currentroom"] = entry->startroom;
  else
    common.erase("currentroom");
  int mark = entry->prg_elem.empty() ? 0 : 1;
  for (const std::string& ev : G().progress_names) {
    if (ev == entry->prg_elem) mark = 0;
    progress[ev] = {{"done", mark}, {"start", mark}};
    if (mark == 1) eng::CallIf("int_button_task", "Update_FromSetEventDone", {ev});
  }
}

namespace {
// A record whose progress parts are damaged keeps all the rest: only the
// damaged part is made afresh, with a trace line. Without the chapter of
// its progress, "New game" would send the player back to the menu for ever.
// Gives whether it repaired anything.
bool RepairProgress(Json& rec) {
  bool repaired = false;
  const std::string current = Text(&rec, "currentprogress");
  if (ChapterOfType(current).empty()) {
    repaired = true;
    eng::Log("MenuLoad: the progress type \"" + current + "\" is none of the game's; \"std\" used instead");
    rec["currentprogress"] = "std";
  }
  EnsureObject(rec, {"progress"});
  for (const char* type : {"std", "ext", "scr", "sgm"}) {
    Json& progress = EnsureObject(rec, {"progress", type});
    const std::string chapter = ChapterOfType(type);
    auto common = progress.find("common");
    if (common == progress.end() || !common->is_object()) {
      repaired = true;
      eng::Log(std::string("MenuLoad: /progress/") + type + "/common is " +
               (common == progress.end() ? "missing" : common->type_name()) + "; it starts afresh");
      progress["common"] = {{"gamestart", false}, {"gamewin", false}, {"chapter", chapter}, {"hinttimer", 0}};
    } else if (Text(&*common, "chapter") != chapter) {
      repaired = true;
      eng::Log(std::string("MenuLoad: the chapter of ") + type + " is \"" + Text(&*common, "chapter") + "\"; \"" +
               chapter + "\" used instead");
      (*common)["chapter"] = chapter;
    }
  }
  // The bonus chapter opens only on a won story: where its record shows it
  // begun, a damaged won flag of the story is read as won, or the play
  // choice would hide the bonus chapter and offer the story as a new game.
  Json& story = rec["progress"]["std"]["common"];
  const Json* bonus = FindObject(&rec, {"progress", "ext", "common"});
  auto shown = [](const Json* r, const char* key) {
    const Json* v = r && r->is_object() && r->contains(key) ? &r->at(key) : nullptr;
    return v && SavedFlag(*v) == true;
  };
  if (story.contains("gamewin") && !story["gamewin"].is_boolean() &&
      (shown(&rec, "bonusunlock") || shown(bonus, "gamestart") || shown(bonus, "gamewin") ||
       Text(&rec, "currentprogress") == "ext")) {
    repaired = true;
    eng::Log("MenuLoad: /progress/std/common/gamewin holds " + story["gamewin"].dump() +
             "; the bonus chapter shows the story won: true used instead");
    story["gamewin"] = true;
  }
  return repaired;
}
}  // namespace

void Common::MenuLoad(const eng::Value& fromgame, const std::vector<std::string>& screens) {
  eng::Engine& e = eng::E();
  eng::LoadResult loaded = e.profiles().Load();
  // The repair is saved at once: the profile check loads the record again.
  if (loaded == eng::LoadResult::Ok && RepairProgress(Save())) e.profiles().Save();
  if (loaded != eng::LoadResult::Ok) {
    eng::Log(loaded == eng::LoadResult::Failed ? "MenuLoad: the current profile's save record cannot be loaded"
                                               : "MenuLoad: the current profile has no save record");
    // Only a named profile gets its fresh record; with a damaged list no
    // profile is known, and a save must not land on one by chance.
    eng::CurrentProfile cur = e.profiles().Current();
    if (cur.answer == eng::ProfileAnswer::Name) ProfileSet(cur.name, true);
  }
  from_game_ = fromgame.truthy();

  LoadPlaceModules("menu", screens);
  SetCursor(CURSOR_DEFAULT);
  cmn_->is_inmenunow = true;
  is_enabled_show_window = false;

  std::string first;
  Json& rec = Save();
  if (Truthy(Find(rec, {"is_scr"}))) {
    first = "rm_extra";
    rec["is_scr"] = false;
    eng::Log("MenuLoad rm_extra");
  } else if (from_game_) {
    first = "rm_menu";
  } else {
    first = "rm_intro";
    OnMenuFirstOpen();
  }
  GotoRoom(first);
}

// The first opening of the main menu after start-up runs the start-up
// checks once, then puts the screen's own Open back and runs it.
void Common::OnMenuFirstOpen() {
  eng::Module* menu = eng::Mod("rm_menu");
  if (!menu) return;
  eng::Fn own = menu->Op("Open");
  menu->Def("Open", [menu, own](const eng::Args& a) -> eng::Value {
    if (own)
      menu->Def("Open", own);
    else
      menu->Undef("Open");
    if (Common* c = Common::Get()) {
      if (eng::Exists("tmr_common_fps") && eng::Exists("cmn_timers")) eng::O("tmr_common_fps").attach(eng::O("cmn_timers"));
      c->is_enabled_show_window = true;
      c->CheckForceFullScreen();
    }
    return own ? own(a) : eng::Value();
  });
}

void Common::MenuPlay() {
  const Json* std_common = ProgressCommon("std");
  bool started = std_common && Flag(std_common, "gamestart");
  bool won = std_common && Flag(std_common, "gamewin");
  if (!started && !won)
    DialogWindowShow("gamemode", eng::Value("newgame"), true);
  else
    DialogWindowShow("playchoice", eng::Value(""), true);
}

void Common::MenuOptions() { DialogWindowShow("options", eng::Value("menu"), true); }
void Common::MenuQuit() { DialogWindowShow("common", eng::Value("quit"), true); }
void Common::MenuProfile() { DialogWindowShow("profile", eng::Value(""), true); }

void Common::MenuCredits(const std::string& sender) {
  if (sender == "game" && !credits_loaded_) {
    eng::Load("assets/levels/menu/rm_credits/mod_credits");
    if (eng::Exists("rm_credits") && eng::Exists("room_hub")) eng::O("rm_credits").attach(eng::O("room_hub"));
    eng::CallIf("rm_credits", "Init");
    credits_loaded_ = true;
  }
  GotoRoom("rm_credits", false, true);
}

void Common::MenuExtra() { GotoRoom("rm_extra"); }
void Common::MenuAchievements() { GotoRoom("rm_achievements"); }
void Common::MenuSneakPeak() { GotoRoom("rm_sequel"); }

}  // namespace game
