/*
 * Publishes the framework's operations by name and brings a run from its start to the opening of a
 * level. The constructor creates the hubs and defines the operations, so calls can be answered
 * before any start. Start loads the strings, may stop early on Android, subscribes to engine
 * messages once, runs Init and then hands over to the level module. Init replaces both hubs, so a
 * reference taken from cmn() or prg() must not be kept across a start.
 */
#include "game/shared/common/common.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

// Turns a missing text into nil, so a caller can tell "no result" from an empty text, which stays
// a text.
eng::Value Optional(const std::optional<std::string>& s) { return s ? eng::Value(*s) : eng::Value(); }
}  // namespace

// The hubs are made here as well as in Init because cmn() and prg() dereference them without a
// test and may be used before the first Start.
Common::Common() : eng::Module("common"), cmn_(std::make_unique<CmnHub>()), prg_(std::make_unique<PrgHub>()) {
  DefineOperations();
  CreateDialogs();
  // The game-mode dialogs work on the record in memory, which the next
  // profile load puts right: until then the mode reads as advanced.
  eng::E().profiles().SetUntilLoad("gamemode", 1);
}

Common::~Common() = default;

// Gives null when no engine is current or no module named "common" is found, so callers have to
// test the result. The search uses the module name set in the constructor, not the asset path.
Common* Common::Get() { return eng::Engine::current() ? eng::E().modules().Find<Common>("common") : nullptr; }

// Elements that are not texts are dropped without a gap, so positions can shift: ["a", 3, "b"]
// gives "a", "b".
std::vector<std::string> TextList(const eng::Value& v) {
  std::vector<std::string> out;
  if (v.json().is_array())
    for (const auto& e : v.json())
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

// The menu is tested apart from the chapters, so Start can fall back to it whatever the chapter
// list holds.
bool IsKnownLevel(const std::string& level) {
  return level == "menu" || IsKnownChapter(level);
}

// Binds operation names to this object. Plain members are bound directly; lambdas stand where
// arguments are converted, defaults are filled in or an empty result becomes nil. Many of them
// capture this, so they must not be called after the object is gone.
void Common::DefineOperations() {
  using eng::Args;
  using eng::Arg;
  using eng::Value;
  Def("Start", [this](const Args& a) -> Value {
    Start(Arg(a, 0), Arg(a, 1));
    return {};
  });
  Def("CheckRmMgZz", this, &Common::CheckRmMgZz);
  Def("LevelSwitch", [this](const Args& a) -> Value {
    LevelSwitch(Arg(a, 0).str(), Arg(a, 1));
    return {};
  });
  Def("LevelLoad", [this](const Args& a) -> Value {
    LevelLoad(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).str(), Arg(a, 3));
    return {};
  });
  Def("MenuLoad", [this](const Args& a) -> Value {
    MenuLoad(Arg(a, 0), TextList(Arg(a, 1)));
    return {};
  });
  Def("MenuPlay", this, &Common::MenuPlay);
  Def("MenuOptions", this, &Common::MenuOptions);
  Def("MenuQuit", this, &Common::MenuQuit);
  Def("MenuProfile", this, &Common::MenuProfile);
  Def("MenuCredits", this, &Common::MenuCredits);
  Def("MenuExtra", this, &Common::MenuExtra);
  Def("MenuAchievements", this, &Common::MenuAchievements);
  Def("MenuSneakPeak", this, &Common::MenuSneakPeak);
  Def("IsLevelLoading", [this](const Args&) -> Value { return level_loading_; });

  Def("AddSubscriber", [this](const Args& a) -> Value {
    Value f = Arg(a, 1);
    std::function<void()> fn;
    // The callback is captured by value, so it outlives the argument list. If the second argument
    // is not a function, fn stays empty and is passed on that way. A nil third argument selects
    // kInstant.
    if (f.is_fn()) fn = [f] { f(); };
    AddSubscriber(Arg(a, 0).str(), fn, Arg(a, 2).is_nil() ? kInstant : Arg(a, 2).str());
    return {};
  });
  Def("AddSubscribersToQueue", this, &Common::AddSubscribersToQueue);
  Def("CallRoomEventHandlers", this, &Common::CallRoomEventHandlers);
  Def("CallEventHandler", [this](const Args& a) -> Value {
    CallEventHandler(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });

  Def("ApplicationClose", this, &Common::ApplicationClose);
  Def("GetObjectName", [](const Args& a) -> Value { return Optional(GetObjectName(Arg(a, 0).str())); });
  Def("GetObjectPrefix", [](const Args& a) -> Value { return Optional(GetObjectPrefix(Arg(a, 0).str())); });
  // Both choices are worked out before the call, so this is no substitute for a branch that must
  // skip one side.
  Def("ConditionChoose", [](const Args& a) -> Value { return ConditionChoose(Arg(a, 0), Arg(a, 1), Arg(a, 2)); });
  Def("GetObjParamsForSet", [this](const Args& a) -> Value {
    eng::Json p = GetObjParamsForSet(Arg(a, 0).str());
    return p.is_null() ? Value() : Value(p);
  });
  Def("ApplyObj", [this](const Args& a) -> Value {
    return ApplyObj(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).truthy(), Arg(a, 3).str());
  });
  Def("LogTrace", [this](const Args& a) -> Value {
    LogTrace(a);
    return {};
  });
  Def("TableString", [](const Args& a) -> Value { return TableString(Arg(a, 0).json(), Arg(a, 1).str()); });
  Def("SetMultiTouch", this, &Common::SetMultiTouch);

  Def("GotoRoom", [this](const Args& a) -> Value {
    GotoRoom(Arg(a, 0).str(), Arg(a, 1).truthy(), Arg(a, 2).truthy());
    return {};
  });
  // Only a real boolean true counts as forcibly. A number or text in that place is read as false,
  // whereas GotoRoom accepts any truthy value for its flags.
  Def("GotoStartRoom", [this](const Args& a) -> Value {
    GotoStartRoom(Arg(a, 0).str(), Arg(a, 1).is_bool() && Arg(a, 1).truthy());
    return {};
  });
  // This differs from the C++ GetCurrentRoom(), which returns logical_room_ alone and knows
  // nothing of the casket. An empty room name becomes nil here.
  Def("GetCurrentRoom", [this](const Args&) -> Value {
    // Inside the casket its place counts as the current room.
    if (eng::Mod("int_cube") && eng::Exists("int_cube")) {
      Room* r = Room::Get();
      const bool inside = r && r->GetCurrent() == "mg_casket";
      // The query has a side effect: int_cube is told the state each time, also when it is false,
      // before the answer is given.
      eng::Call("int_cube", "InCube", {inside});
      if (inside) return Value("mg_casket");
    }
    return logical_room_.empty() ? Value() : Value(logical_room_);
  });
  Def("GetPrevRoom", [this](const Args&) -> Value { return prev_room_; });
  Def("GotoSubRoom", [this](const Args& a) -> Value {
    GotoSubRoom(Arg(a, 0).str(), Arg(a, 1), Arg(a, 2));
    return {};
  });
  Def("CloseSubRoom", this, &Common::CloseSubRoom);
  Def("IsInSubRoom", this, &Common::IsInSubRoom);
  Def("GetCurrentSubRoom", [this](const Args&) -> Value {
    std::string z = GetCurrentSubRoom();
    return z.empty() ? Value() : Value(z);
  });
  Def("GetPrevSubRoom", [](const Args&) -> Value { return {}; });

  Def("CursorLoad", this, &Common::CursorLoad);
  Def("SetCheaterKeyF", this, &Common::SetCheaterKeyF);
  // The published name differs from the method: ProfileSetIos runs ProfileSet on every platform.
  Def("ProfileSetIos", [this](const Args& a) -> Value {
    ProfileSet(Arg(a, 0).str(), Arg(a, 1).truthy());
    return {};
  });
  Def("ProjectSet", this, &Common::ProjectSet);
  Def("GetGameMode", this, &Common::GetGameMode);
  Def("button_click_sound", [](const Args&) -> Value {
    ButtonClickSound();
    return {};
  });
  Def("GetSlideType", [](const Args& a) -> Value {
    std::string t = GetSlideType(Arg(a, 0).str());
    return t.empty() ? Value() : Value(t);
  });
  DefineDialogOperations();
}

// --- start-up ---------------------------------------------------------------

void Common::Start(const eng::Value& level_arg, const eng::Value& param) {
  // Strings are loaded before the Android test, so they are there even when the start stops at the
  // loading picture.
  eng::Engine& e = eng::E();
  e.strings().Load(e.assets(), {"assets/strings", "assets/strings_ce"}, e.trace());

  if (e.platform().facts.name == "android") {
    const std::string answer = e.platform().facts.expansion;
    eng::Log("expansion file: " + answer);
    eng::Obj loading("spr_common_loading");
    // With either answer Start ends here: no Init runs and no level opens until a later Start gets
    // another answer. Only "download" also switches off multitouch and zoom.
    if (answer == "download" || answer == "error") {
      loading.attach(eng::LevelRoot());
      loading.visible(true).active(true).alpha(1).input(true);
      if (answer == "download") {
        e.platform().multitouch = false;
        eng::Send(eng::msg::kZoomEnable, {{"zoom", false}});
      }
      return;
    }
    if (answer == "ready") loading.visible(false).active(false).alpha(0).input(false);
  }

  // The message ids are constants; only the subscriptions are made, once a
  // run. Also when the run's first start names its level (a debug start, the
  // front end's `start LEVEL`): else no widget's click would reach its handler.
  if (!Run().subscribed) SubscribeEvents();

  Init();

  std::string level = level_arg.is_nil() ? "menu" : level_arg.str();
  if (!IsKnownLevel(level)) {
    eng::Log("Start: unknown level " + level + ", starting menu");
    level = "menu";
  }
  // The level name serves twice: "menu" gives the path "assets/levels/menu/mod_menu" for loading,
  // and is then the module name the Start call goes to. Hence the check above and the load before
  // the call.
  std::string path = "assets/levels/" + level + "/mod_" + level;
  eng::Log("common.Start level = " + level + " param = " + param.debug() + " path = " + path);
  eng::Load(path);
  eng::Call(level, "Start", {param});
}

// Runs at each Start that gets this far, so whatever the old hubs held is dropped.
void Common::Init() {
  cmn_ = std::make_unique<CmnHub>();
  prg_ = std::make_unique<PrgHub>();
  cmn_->progress_types = {"std", "ext", "scr", "sgm"};
  // The order matters: the constructor's gamemode 1 reads as advanced, which is position 1 here,
  // counting from 0.
  cmn_->gamemode_types = {"casual", "advanced", "hardcore", "custom"};

  // Each module is loaded by path and initialised by name, in this order. One that fails to load
  // is skipped and the loop goes on.
  for (const auto& [path, name] : {std::pair{kRoomPath, "room"}, std::pair{kSubroomPath, "subroom"},
                                   std::pair{kInterfaceModulePath, "interface"},
                                   std::pair{kCommonImplPath, "common_impl"}}) {
    if (eng::Load(path)) eng::Call(name, "Init");
  }

  InitSubscribers();

  // Removing the old node first keeps a repeated Init from leaving two nodes called cmn_timers.
  if (eng::Exists("cmn_timers")) eng::O("cmn_timers").del();
  eng::Create(eng::Kind::Node, "cmn_timers", eng::LevelRoot());
  is_enabled_show_window = true;

  const auto& d = eng::E().display();
  cmn_->screen = {static_cast<double>(d.screen_w), static_cast<double>(d.screen_h)};
  eng::Log("platform " + eng::E().platform().facts.name + " screen " + std::to_string(d.screen_w) + "x" +
           std::to_string(d.screen_h) + " interface " + std::to_string(static_cast<int>(d.interface_w)) + "x" +
           std::to_string(static_cast<int>(d.interface_h)));
  // Scales a 1024x768 layout by the smaller ratio, so it fits both ways. On a 1920x1080 screen sx
  // is 1.875 and sy 1.40625, and 1.40625 is kept.
  double sx = cmn_->screen.w / 1024.0, sy = cmn_->screen.h / 768.0;
  cmn_->interface_scale = sx > sy ? sy : sx;
}

// Tests the beginning of the name only: "rm_hall" passes, while "spr_common_loading" matches no
// prefix and gives false.
bool Common::CheckRmMgZz(const std::string& name) const {
  static const char* kPrefixes[] = {"rm_",     "mg_",      "ho_",    "zz_",
                                    "int_",    "inv_",     "__",     "CURSOR_",
                                    "Command_", "Event_",  "InterfaceWidget_"};
  for (const char* p : kPrefixes)
    if (StartsWith(name, p)) return true;
  return false;
}

}  // namespace game
