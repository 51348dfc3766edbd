// The debug console of builds with the debug switch: a panel over the game
// (Alt+F1), hot keys, progress stepping and rollback, lists of events and
// places, a typed-command field, review marks, travel and inventory boards
// and a set of test functions. The framework rebuilds it at every level start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/module.h"
#include "engine/value.h"

namespace game {

inline constexpr const char* kCheaterPath = "assets/shared/cheater/mod_cheater";
inline constexpr const char* kCheaterIosPath = "assets/levels/common/cheater_ios/mod_cheater_ios";

class Cheater : public eng::Module {
 public:
  Cheater();
  ~Cheater() override;

  void Init();
  void Destroy();
  bool IsLdCheater();
  bool IsSoundCheater();
  void HotKey(int k);

  // --- progress ---
  void ProgressStep();
  void ProgressExecute(int first, int last);
  // The first event not done: its index (1-based), or n when all are done.
  int ProgressFind() const;
  void UpdateRoom(const std::string& room);
  void StartUpdateSubroom(const std::string& zz);
  void InsertFastExecuterFunc(const std::string& event);
  void AddInGameDoneOrder(const std::string& event);
  void NextEventRun();
  void UndoLastDone();
  void RunToCurrentPlace();
  void RollbackToCurrentPlace();

  bool is_progress_executing_now = false;
  bool InsertFastExecuter = false;

 private:
  // --- core ---
  void HandleAltF1();
  bool HotKeyTable(int k, int table, bool& ends);
  void SmartScreenshot();
  void SkipVideoAndOpening();
  void SlowMotionKey();
  void InterfaceToggle();
  void TrackSelect();
  void TrackLine(const std::string& mark);
  void TrackChange(const std::string& prop, double step);
  bool ExecuteListShown() const;
  void BotInit();
  void BotTryStartStop();

  // --- progress helpers ---
  bool Done(int i) const;
  void SetFlags(int i, int done, bool drop_state);
  // Clears every done event after `keep` and restarts the chapter.
  void RollbackAfter(int keep);
  void RestartChapter();
  bool PlaceTest(const std::string& event) const;
  int PlaceIndex(bool want_done) const;
  void RunQueue();

  // --- test functions and overlay ---
  void BrindleInit();
  void BrindleListAdd(const std::string& name, const std::string& desc);
  void BrindleListShow();
  void RunTestFunction(const std::string& name);
  void SoundhelperInit();
  void SoundHelperAdd(const std::string& group, int lines);
  void SoundHelperShow(const std::string& group, const std::string& text);
  void FpsLowerStep();
  void VisitLevel(const std::function<void(const std::string&)>& f);
  void HideByPrefix(const std::string& title, const std::vector<std::string>& prefixes);
  void ChangeFonts();
  void ShowAchievementCounter(const std::string& achievement, const std::string& head);
  void ShowCollectiblesInRoom();
  void ShowMgsInLevel();

  // --- lists ---
  void ShowProgress(std::optional<int> shift = {});
  void ShowRooms(std::optional<int> shift = {});
  struct Row {
    int obj_num = 0;
    std::string type;
    int column = 1;
    std::string text;
    double text_r = 0, text_g = 0, text_b = 0;
    std::optional<double> back_r, back_g, back_b;
    std::function<void()> click, enter, leave;
  };
  void CreateRecord(const Row& row);
  void CreateColumn(const std::string& type, int c);
  void DetachColumn(const std::string& type, const std::string& side = "");
  void SetArrow(const std::string& side, const std::string& type, bool shown);
  void MoveList(const std::string& side, const std::string& type);
  void ProgressCheckDown();
  void ProgressRowClick(int k);
  void ProgressMouseOver(int r, int mode);

  // --- panel buttons and options ---
  void InitButtons();
  void ButDown();
  void ButtonDown(const std::string& list);
  void Close();
  void ButtonMouseEnter(const std::string& part, const std::string& name);
  void ButtonMouseLeave(const std::string& part, const std::string& name);
  void HeightChange();
  void ChangeMode();
  void SkipVideo();
  void SoundOnOff();
  void ControlButtons(double mode, double skip, double sound);

  // --- console field and keyboard ---
  void InitKeyboard();
  void KeyDown(const std::string& key, const std::string& ch = "");
  void KeyboardUpdate();
  void ShiftDown();
  void KeyboardSwitch();
  void Backspace();
  void KeyboardToggle();
  void ConsoleClearDown();
  void ConsoleDown();
  void RunCommand();

  // --- review mode and readout ---
  void InitReviewMode();
  void ReviewMode();
  void ReviewMark();
  void ReviewBackUpdate();
  void ReviewTextEditingDone();
  void ReviewLinkUpdatePos(int n);
  void ReviewMarkResize(double step);
  void ReleaseReview();
  void ShowFPS(bool running);

  // --- grids ---
  void SetFastTravelGrid();
  void SwtchFastTravelGrid();
  void AnimFastTravelGrid(bool opening, std::function<void()> end);
  void SetInventoryGrid();
  void UpdateBacksInventoryGrid();
  void SwitchStates(const std::string& cell, const std::string& item);
  void Slide(int v);

  // --- state ---
  bool on_screen_ = false;
  std::optional<double> marker_width_;
  bool keycodes_logging_off_ = false;
  bool alt_ = false;
  bool skip_video_now_ = false;
  int slow_motion_ = 0;
  std::optional<int> interface_visibility_;
  std::vector<std::string> track_objs_;
  int track_select_ = 0;
  std::string track_select_name_;
  bool track_defined_ = false;
  bool track_shift_on_ = false;
  double track_factor_ = 1;
  std::string currentroom_;
  std::vector<std::string> in_game_done_order_;
  std::vector<uint64_t> subscriptions_;

  // Test-function list and overlay.
  struct Entry {
    std::string name, desc;
  };
  std::vector<Entry> brindle_funcs_;
  std::vector<std::string> sound_helper_list_;
  std::map<std::string, int> sound_helper_len_, sound_helper_num_;
  bool fps_lower_on_ = false;
  bool time_warp_on_ = false;
  struct SavedText {
    std::string text;
    bool literal = false;
  };
  std::optional<std::map<std::string, SavedText>> changed_fonts_;

  // Lists.
  bool is_ipad_ = false;
  bool is_show_done_ = false;
  int column_room_ = 0, column_progress_ = 0, done_amount_ = 0;
  // Where the scene lays each list's hub: its first page stands there.
  std::map<std::string, double> list_origin_;
  // The hovered run's colours, given back exactly when the hover ends.
  std::map<int, std::array<double, 3>> hover_colours_;

  // Options.
  bool sound_on_ = true;

  // Keyboard.
  std::string layout_ = "abc";
  std::string shift_ = "usual";

  // Review mode.
  bool reviewmode_enabled_ = false;
  int review_mark_count_ = 0;
  bool review_text_editing_ = false;
  std::optional<int> review_mark_dragged_;
  uint64_t release_subscription_ = 0;

  // Grids.
  std::vector<std::string> fast_travel_list_;
  std::vector<std::vector<std::string>> fast_travel_array_;
  struct Laid {
    std::string name;
    double x = 0, y = 0, cap_y = 0, scale = 1;
  };
  std::vector<Laid> fast_travel_laid_;
  bool inventory_init_ = false;
  bool inventory_backs_ = false;
  int inventory_count_ = 0;
};

// The touch-screen debug panel of phones; nothing in the game loads it.
class CheaterIos : public eng::Module {
 public:
  CheaterIos();
  ~CheaterIos() override;

  void Init();
  void CheIOS_Cheater(const std::string& dir);
  eng::Value CheIOS_ProgressFind(bool is_need_get_number) const;
  void CheIOS_ProgressExecute(int first, int last);
  void CheIOS_progress_update();
  void CheIOS_room_update();
  void CheIOS_clk();
  void CheIOS_drag();
  void CheIOS_ButtonTap(const std::string& ch);
  void CheIOS_BackspaceTap();
  void CheIOS_fps();
  void CheIOS_checkFps();
  void init_log_switch();
  void CheIOS_LogShow();
  void CheIOS_LogHide();
  void CheIOS_LogScrollDrag();
  // Adds one collected line, keeping the newest bytes within the bound.
  void Collect(const std::string& line);

  double value = 0;
  std::string log_text;

 private:
  void Step();
  void ChapterStart(int code);
  void Filter();
  void ListFrame();
  void ScrollSetup(int rows);
  std::string last_key_;
};

}  // namespace game
