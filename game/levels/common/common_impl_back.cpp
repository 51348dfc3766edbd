// The phone's back key: it closes what the player opened last, leaves side
// screens, offers to quit from the main menu and opens the in-game menu.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

constexpr const char* kLockBlocker = "obj_int_lock";

// The in-game options pause the level. The other locks (a room switch, the
// task panel, a place's own) end with a sequence of the level and lie over
// every window: the options opened under one would keep it for ever, with
// no press that could reach them. The press waits for the lock's end.
void MenuButton() {
  for (const char* lock : {"obj_int_lock_room", "obj_int_lock_task"})
    if (eng::Exists(lock) && eng::O(lock).input()) return eng::Log(std::string("back key: ") + lock + " runs");
  if (eng::Has("int_lock", "IsAnyCustomNow") && eng::Call("int_lock", "IsAnyCustomNow").truthy())
    return eng::Log("back key: a custom lock runs");
  eng::Send(Event_ButtonMenu_Click, eng::Json::object());
}

// One row of the back key's table: the first row whose test holds acts.
struct BackRow {
  const char* what;
  std::function<bool(const std::string& shown)> test;
  std::function<void(const std::string& shown)> act;
};

const std::vector<BackRow>& BackTable() {
  static const std::vector<BackRow> kRows = {
      {"collection screens",
       [](const std::string& s) { return s == "rm_achievements" || s == "rm_collectibles"; },
       [](const std::string&) {
         Common* c = Common::Get();
         std::string to = c ? c->GetCurrentRoom() : "";
         if (c) c->GotoRoom(to.empty() ? "rm_extra" : to);
       }},
      {"credits", [](const std::string& s) { return s == "rm_credits"; },
       [](const std::string&) { eng::Call("rm_credits", "Exit"); }},
      {"extras section",
       [](const std::string& s) { return s == "rm_extra" && eng::CallIf("rm_extra", "active_screen").truthy(); },
       [](const std::string&) { eng::Call("rm_extra", "CloseExtraScr", {eng::CallIf("rm_extra", "active_screen")}); }},
      {"extras and sequel", [](const std::string& s) { return s == "rm_extra" || s == "rm_sequel"; },
       [](const std::string&) {
         if (Common* c = Common::Get()) c->GotoRoom("rm_menu");
       }},
      {"gear sub-menu",
       [](const std::string& s) { return s == "rm_menu" && eng::CallIf("rm_menu", "sub_menu_active").truthy(); },
       [](const std::string&) { eng::Call("rm_menu", "closeGearSubMenu"); }},
      {"main menu", [](const std::string& s) { return s == "rm_menu"; },
       [](const std::string&) {
         if (Common* c = Common::Get()) c->MenuQuit();
       }},
      {"story room",
       [](const std::string& s) {
         return NamePrefix(s).value_or("") == "rm" && G().built && CommonImpl::FindIndexAndroid(G().room_names, s) > 0;
       },
       [](const std::string&) { MenuButton(); }},
      {"other rooms", [](const std::string& s) { return NamePrefix(s).value_or("") == "rm"; },
       [](const std::string&) {}},
      {"mini-games and scenes",
       [](const std::string& s) {
         std::string p = NamePrefix(s).value_or("");
         return p == "mg" || p == "ho";
       },
       [](const std::string&) { MenuButton(); }},
  };
  return kRows;
}

}  // namespace

int CommonImpl::FindIndexAndroid(const std::vector<std::string>& list, const std::string& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i) + 1;
  return 0;
}

void CommonImpl::AndroidBackPressed() {
  if (eng::E().profiles().List().empty()) return;
  if (!android_back_enabled_) return;
  // A running lock never keeps the press swallowed.
  // The whole lock goes, its state with its blocker: a state left on would
  // refuse every later locked action once the press has cut short the
  // sequence that would have ended it (a window closed while it opened).
  if (LockStateNow() || (eng::Exists(kLockBlocker) && eng::O(kLockBlocker).input())) Lock(0);
  if (eng::CallIf("int_window", "GetIntShown").truthy()) return;
  Common* c = Common::Get();
  if (c && c->IsInSubRoom()) {
    c->CloseSubRoom();
    return;
  }
  Room* r = Room::Get();
  const std::string shown = r ? r->GetCurrent() : "";
  // A place on its way out answers no more: its question would open over
  // the next one, or a second switch would start from it.
  if (r && r->leaving()) return eng::Log("back key: " + shown + " is being left");
  for (const BackRow& row : BackTable()) {
    if (!row.test(shown)) continue;
    eng::Log("back key: " + std::string(row.what));
    row.act(shown);
    return;
  }
}

void CommonImpl::DefineBackOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("AndroidBackPressed", this, &CommonImpl::AndroidBackPressed);
  Def("EnableAndroidBackButton", [this](const Args& a) -> Value {
    android_back_enabled_ = Arg(a, 0).truthy();
    return {};
  });
  Def("FindIndexAndroid", [](const Args& a) -> Value {
    std::vector<std::string> list;
    const eng::Json& j = Arg(a, 0).json();
    if (j.is_array())
      for (const eng::Json& e : j) list.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return FindIndexAndroid(list, Arg(a, 1).is_string() ? Arg(a, 1).str() : Arg(a, 1).json().dump());
  });
}

}  // namespace game
