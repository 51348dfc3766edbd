// The framework module `common`: start-up, levels, the progress-event queue,
// engine messages, navigation between places, the save record's common part
// and profiles, cursors and the debug chapter jumps.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/shared/common/hubs.h"

namespace game {

inline constexpr const char* kCommonPath = "assets/shared/mod_common";
inline constexpr const char* kCommonImplPath = "assets/levels/common/mod_common_impl";

// A debug chapter jump of a function key.
struct CheaterKey {
  std::string level;
  std::string prg_elem;   // first event not to be pre-marked; "" for none
  std::string startroom;  // "" for the level's own start room
};

class Common : public eng::Module {
 public:
  Common();
  ~Common() override;

  // The running framework, or nothing.
  static Common* Get();

  CmnHub& cmn() { return *cmn_; }
  PrgHub& prg() { return *prg_; }

  // --- start-up and screen metrics ---
  void Start(const eng::Value& level, const eng::Value& param);
  bool CheckRmMgZz(const std::string& name) const;

  // --- levels ---
  void LevelSwitch(const std::string& level, const eng::Value& param);
  void LevelLoad(const std::string& level, const std::string& type, const std::string& startroom,
                 const eng::Value& debugkey);
  void MenuLoad(const eng::Value& fromgame, const std::vector<std::string>& screens);
  void MenuPlay();
  void MenuOptions();
  void MenuQuit();
  void MenuProfile();
  void MenuCredits(const std::string& sender);
  void MenuExtra();
  void MenuAchievements();
  void MenuSneakPeak();
  // True exactly while a level load replays the story.
  bool IsLevelLoading() const { return level_loading_; }

  // --- progress-event subscribers and queue ---
  void AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room = "instant");
  void AddSubscribersToQueue(const std::string& event);
  void CallRoomEventHandlers(const std::string& place);
  void CallEventHandler(const std::string& event, const std::string& place = "");

  // --- engine messages ---
  void ApplicationClose();
  void Handle_Script_Error(const eng::Json& details);
  static std::string TableToString(const eng::Json& t, int depth = 0, const std::string& eol = "\n",
                                   const std::string& indent = "\t");

  // --- names and trace ---
  static std::optional<std::string> GetObjectName(const std::string& name);
  static std::optional<std::string> GetObjectPrefix(const std::string& name);
  static eng::Value ConditionChoose(const eng::Value& cond, const eng::Value& a, const eng::Value& b);
  eng::Json GetObjParamsForSet(const std::string& name) const;
  bool ApplyObj(const std::string& dragged, const std::string& target, bool in_zoom, const std::string& parent = "");
  void LogTrace(const eng::Args& values) const;
  static std::string TableString(const eng::Json& t, const std::string& indent = "");
  void SetMultiTouch(const std::string&) {}

  // --- save record and profiles ---
  void ProfileInit();
  void ProfileSet(const std::string& profile, bool needcheck);
  static std::string ProfileNameTrim(const std::string& name);
  void ProgressReset(const std::string& type, const eng::Json* kept);
  void ProfileCheck();
  void ProjectSet();
  void UpdateGameMode(int mode);
  int GetGameMode() const;
  void SaveInterfaceTimers();
  void SoundDeviceCheck();
  void CheaterReset();
  const eng::Json& project() const { return project_; }
  bool from_game() const { return from_game_; }

  // --- rooms ---
  void GotoRoom(const std::string& room, bool need_fade = false, bool dontsave = false);
  void GotoStartRoom(const std::string& room, bool forcibly = false);
  const std::string& GetCurrentRoom() const { return logical_room_; }
  const std::string& GetPrevRoom() const { return prev_room_; }
  // A room request made while a switch ran, run once that switch has ended.
  void RunPendingRoomRequest();

  // --- zoom-ins ---
  void GotoSubRoom(const std::string& zz, const eng::Value& pos_beg = {}, const eng::Value& pos_end = {});
  void CloseSubRoom();
  bool IsInSubRoom() const;
  std::string GetCurrentSubRoom() const;

  // --- system dialogs ---
  void DialogWindowShow(const std::string& name, const eng::Value& param = {}, bool fromcursor = false);
  void DialogWindowHide(const std::string& name);
  void CheckForceFullScreen();

  // --- cursors and debug jumps ---
  // Gives the next cursor id; the ids' names are the constants of
  // cursors.h, which follow the load order.
  int CursorLoad(const std::string& cur_name, const std::string& cur_path, int cur_idx);
  void SetCheaterKeyF(int key_id, const std::string& level, const std::string& prg_elem,
                      const std::string& startroom);
  const CheaterKey* CheaterKeyF(int key_id) const;

  // The frame-rate check: stops and removes its timer.
  void FpsCheck(bool is_showagain);

  bool is_enabled_show_window = true;
  bool is_sounddevicechecked = false;

 private:
  void Init();
  void InitSubscribers();
  // Loads, parks and initialises the place modules of a level.
  void LoadPlaceModules(const std::string& level, const std::vector<std::string>& names);
  void DebugJump(const std::string& type, int key);
  void DefineOperations();
  void DefineDialogOperations();
  void SubscribeEvents();
  void UnubscribeEvents();
  // Engine message handlers.
  void OnDebugKey(int code);
  void OnScreenToggle(bool fullscreen, bool widescreen);
  void OnMainMenu();
  void OnClosing();
  void AndroidBackPressed();
  void OnMenuFirstOpen();

  std::unique_ptr<CmnHub> cmn_;
  std::unique_ptr<PrgHub> prg_;
  bool level_loading_ = false;
  bool credits_loaded_ = false;
  bool from_game_ = false;
  eng::Json project_;
  bool has_project_ = false;
  std::string logical_room_;
  std::string prev_room_;
  struct PendingRoom {
    std::string room;
    bool need_fade;
    bool dontsave;
  };
  std::vector<PendingRoom> pending_rooms_;
  int cursor_counter_ = 0;
  std::map<std::string, CheaterKey> cheater_keys_;
};

// Known level names; anything else never reaches a module path.
bool IsKnownLevel(const std::string& level);
// The texts of a list value, in order; anything else gives none.
std::vector<std::string> TextList(const eng::Value& v);

}  // namespace game
