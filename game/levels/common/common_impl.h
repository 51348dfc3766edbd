// The gameplay services `common_impl`: the rules every place relies on, and
// the game-specific halves of the framework's operations.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kept_text.h"
#include "engine/module.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/levels/common/conversation.h"
#include "game/levels/common/flashback.h"
#include "game/levels/common/hint_button.h"
#include "game/levels/common/hint_pointer.h"
#include "game/levels/common/hud_clicks.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/minigame.h"
#include "game/levels/common/notes.h"
#include "game/levels/common/scenery_video.h"
#include "game/levels/common/smart_hint.h"
#include "game/levels/common/sound.h"

namespace game {

// One story action: what the player has to do and where.
struct HintRecord {
  HintStr type;  // "get", "use", "click", "win"
  HintStr get_obj;
  HintStr inv_obj;
  HintStr use_place;
  HintStr room;
  HintStr zz;
  HintStr zz_gate;
  std::function<void()> customhint;
};

// The text kept for the run with that value: its copies share it, so that
// the records and lists a level start makes anew copy no text. Only for
// names drawn from the level tables: the store grows by each distinct one.
const HintStr& HintText(std::string_view text);
const HintStr& HintText(const eng::KeptText& name);

class CommonImpl : public eng::Module {
 public:
  CommonImpl();
  ~CommonImpl() override;
  static CommonImpl* Get();

  void Init();

  // The hubs made by the last Init (nothing before it).
  LdHub* ld_hub() { return ld_.get(); }
  IntHub* int_hub() { return int_.get(); }

  // --- state that Init sets ---
  bool subscribers_included = false;
  bool IsSubscribersIncluded() const { return subscribers_included; }
  double animtime = 0.3;  // hover fade of menu buttons, scaled by the alpha still to go
  struct { double pos_x = 0, pos_y = 0; } note_scale;
  struct { double pos_x = 25, pos_y = -33, scale_x = 0.95, scale_y = 0.95; } plus_param;
  int is_in_map = 0;
  // The older record of started sound paths, and the volumes a character
  // dialog keeps while it lowers them.
  struct {
    std::vector<std::string> sfx, env, mus, voc;
  } audio;
  bool volume_fade = false;
  double dialog_voice = 0, dialog_soundtrack = 0, dialog_env = 0;
  // The sound channels and the music rotation.
  SoundService sound{*this};

  // Typed texts: one entry per text object.
  struct PrintEntry {
    std::string object, text_id;
    double time = 3;
    std::function<void()> end;
  };
  std::vector<PrintEntry> print;
  void PrintText(const std::string& obj, const std::string& text_id, std::optional<double> time = {},
                 std::function<void()> end = {});
  // Completes the typing at once; nothing when none runs there.
  void ShowText(const std::string& obj);

  // --- level-design touches ---
  void MicroClick(const std::string& type, std::optional<double> z = {}, std::optional<double> delay = {},
                  std::optional<int> max = {}, std::optional<double> life = {});
  void TagedObjDel(const std::string& obj);
  // Reached by other modules only through `ld`.
  void SetGHOMask();
  void SetMinibackPostfixForRoom(const std::string& room, const std::string& postfix, const std::string& type);
  // "" when none is stored, or when the stored one is not a plain word.
  std::string GetMinibackPostfixForRoom(const std::string& room, const std::string& type) const;

  // Hint records by progress event.
  std::map<std::string, HintRecord> hint;
  const HintRecord* Hint(const std::string& event) const;
  // The records of a list of events by position, nothing for an event
  // without one; `order` is the list's NameOrder. One walk along the list
  // and the records, both in name order.
  std::vector<const HintRecord*> Hints(const std::vector<std::string>& events,
                                       const std::vector<uint32_t>& order) const;

  // Readable notes whose hold still keeps their place open, by place; a
  // place at 0 is free.
  std::map<std::string, int> notes_initialized_loc;
  Notes notes{*this};
  SceneryVideos videos{*this};
  // Story flashbacks and the subtitles of cut-scene videos.
  Flashbacks flashbacks{*this};

  // --- progress events and requirements ---
  void SetEventDone(const std::string& event);
  // Nothing when the event has no record.
  std::optional<bool> IsEventDone(const std::string& event);
  void SetEventStart(const std::string& event);
  bool IsEventStart(const std::string& event);
  int CountDone(const Requirements& requirements) const;
  bool CheckRequirements(const Requirements& requirements) const;
  bool CheckRequirementsLast(const Requirements& requirements) const;
  bool ZzCompleteCheck(const std::string& progress);
  bool ZzCompleteCheck(const std::string& place, const std::string& typep, bool no);

  // --- input locks and timers ---
  bool Lock(int state);
  void LockRm(int state);
  void LockCustom(const std::string& name, int state);
  // An empty name draws an anonymous one.
  void StartTimer(const std::string& timer_name, double time, std::function<void()> endtrig, bool locked);
  // Whether the general blocker is on: a bare lock or any step's hold.
  bool LockStateNow() const { return lock_state_now_ || !holds_.empty(); }
  // The holds of HeldLock; a hold not in the book (freed, or of an earlier
  // level) frees nothing.
  std::uint64_t Hold();
  void Unhold(std::uint64_t id);
  bool Holds(std::uint64_t id) const { return holds_.count(id) > 0; }
  // The bare lock alone goes; the steps' holds stay.
  void DropBareLock();
  // The running module that keeps the book, looked up without the modules.
  static CommonImpl* LockBook() { return lock_book_; }

  // --- black-bar remarks ---
  void ShowBbt(const std::string& id, const std::string& character = "", const std::string& voice = "",
               const std::string& vid_changer = "", const eng::Value& func_end = {});
  bool ShowBbtOpn(const std::string& room);
  void WrongApply();
  // The speaking character and voice of the next remark; "" for none. The
  // caption reads and clears them.
  std::string bbt_character;
  std::string bbt_voice;
  // The scene object that the voice's lip-sync video stands in for while it
  // plays ("" for none), and what runs when the lip-sync ends.
  std::string bbt_voice_vid_changer;
  eng::Value bbt_voice_func_end;
  // The caption text the voice belongs to: another text shown in its place
  // does not take it up.
  std::string bbt_voice_text;

  // --- gates, place shortcuts and popups ---
  void Gate_MDown(const std::string& gate, std::optional<eng::Point2> start = {});
  void Gate_MEnter(const std::string& gate, std::optional<int> cursor = {});
  void Gate_MLeave(const std::string& gate, std::optional<int> cursor = {});
  void GotoRm(const std::string& name);
  void GotoHo(const std::string& name);
  void GotoMg(const std::string& name);
  void GotoZz(const std::string& name, std::optional<eng::Point2> start = {});
  void GateMouseEnter(std::optional<int> cursor, const std::string& popup);
  void GateMouseLeave();
  void PopupShow(const std::string& name);
  void PopupHide();

  // --- object and text utilities ---
  void CopyObj(const std::string& fromname, const std::string& toname, const std::string& obj_type = "spr",
               const std::string& attachto = "");
  // The properties of `fromname` in the form CopyObj sets them: named
  // `toname`, flags as "1" and "0", handlers left to the copy itself.
  // Object kinds by their short names ("spr", "obj", "partsys" ...) or the engine's.
  static bool KindOf(const std::string& type, eng::Kind& out);
  static eng::Json CopyObjParams(const std::string& fromname, const std::string& toname);
  static std::vector<std::string> StringDivide(const std::string& text);
  static std::optional<long long> NumberFromString(const std::string& text);
  static size_t TableCount(const eng::Json& table);
  void SetWidgetsVisible(const eng::Value& list, const eng::Value& visible, bool fast);
  bool ApplyCheck(const std::string& obj, const std::string& zone, bool inzz, const std::string& parent = "");
  bool ComplexApplyCheck(const std::string& obj1, const std::string& obj2);

  // --- the look of button texts ---
  using Rgb = std::array<double, 3>;
  static Rgb ButtonTextColorEnter() { return {1, 1, 1}; }
  static Rgb ButtonTextColorLeave() { return {1, 1, 1}; }
  static Rgb ButtonTextColorLeaveMainMenu() { return {0.717, 1, 0.976}; }
  static std::array<double, 4> ButtonTextOutlineColor() { return {2, 0, 0, 0}; }
  // Entries are names or [name, size]; a size, outline size or colour of
  // nothing leaves that part alone.
  void SetButtonTextColor(const eng::Json& list, std::optional<double> size, std::optional<double> outline,
                          std::optional<Rgb> color, const std::string& apply = "");

  // --- the save record's game-specific parts ---
  void ProfileInit();
  void ProgressReset(const std::string& type, const eng::Value& kept);
  void UpdateGameMode(int mode);
  void SaveInterfaceTimers();

  // --- rooms and zoom-ins ---
  void GotoRoom(const std::string& room, bool need_fade, bool dontsave);
  // Hooks around the lifecycle calls of places: kinds "PreOpenBefore" ...
  // "CloseAfter"; per place, in registration order.
  void ZRMeventAdd(std::string_view kind, const std::string& place, std::function<void()> f);
  void ZRMeventRun(std::string_view kind, const std::string& place);
  void GotoSubRoom(const std::string& zz, const eng::Value& pos_beg, const eng::Value& pos_end);
  void CloseSubRoom();

  // --- pick-up effects and the mini-game zoom ---
  // No keys: hold 0.3 s, fade out by 0.6 s.
  void FxAnmObj(const std::string& obj, bool with_no_delete = false, const eng::KeyList& anim_table = {});
  // The particle system's name with dont_clear_particle, else "".
  std::string FxBlickAnmObj(const std::string& obj, bool with_sound = false, const std::string& resource = "",
                            bool dont_clear_particle = false);
  void mmgZoomInit(const std::string& prg, const std::string& sfx_zoom_in = "", const std::string& sfx_zoom_out = "",
                   const std::string& prg_off_init = "");
  void mmgZoomShow(const std::string& prg);
  void mmgZoomReset(const std::string& prg);
  struct ZoomSfx {
    std::string in, out;
  };
  std::map<std::string, ZoomSfx> mmgZoomInitSfx;

  // --- the "+" markers of compound items ---
  void ArrInvPlus();
  void CheckInvPlus();
  void CheckInvPlusOnOff(const std::string& item, bool on);
  bool CheckInvPlus_IsInvItemUsable(const std::string& use_place);
  // Exactly one of the events is not done.
  bool IsLastActionLeft(const Requirements& events) const;

  // --- the phone's back key ---
  void AndroidBackPressed();
  // The position (from 1) of the first element equal to the value, 0 when none.
  static int FindIndexAndroid(const std::vector<std::string>& list, const std::string& value);

  // --- cursors ---
  void LoadStandardCursors();
  void ShCur(int cursor);

  // --- HUD clicks, the hint button, its pointer and the smart hint ---
  HudClicks hud{*this};
  HintButton hint_button{*this};
  HintPointer hint_pointer{*this};  // `for_hint` and `show_hint`
  SmartHint smart_hint{*this};

  // --- conversations, inventory use, mini-games and hidden-object scenes ---
  Conversation conversation;
  // On while a note or a small game's overlay is open: every drop is refused.
  bool UseItemLock = false;
  // Run by the info button's hint sub-button.
  std::function<void()> ButtonInfoHintFunc;
  // One-shot: closing the next scene-won dialog runs this instead of the scene's ending.
  std::function<void()> DialogHo_Hide_Custom;
  // One-shot: the next scene win runs this instead of showing the dialog.
  std::function<void()> DialogHo_Show_Custom;
  // Plays a sprite sequence, then `end`; with both names "" only `end` runs, on the next tick.
  void AnimPlay(const std::string& obj, const std::string& seq, std::function<void()> end);

 private:
  void DefineOperations();
  void DefineProgressOperations();
  void DefineLockOperations();
  void DefineBbtOperations();
  void DefineGateOperations();
  void DefineUtilityOperations();
  void DefineDialogOperations();
  void DefineHudOperations();
  void DefineHintOperations();
  void DefineHintFxOperations();
  void DefineSmartHintOperations();
  void DefineConversationOperations();
  void DefineUseOperations();
  void DefineMgOperations();
  void DefineHoOperations();
  void DefineSoundOperations();
  void DefineMicroOperations();
  void DefineTypingOperations();
  void DefineLibraryOperations();
  void DefineNoteOperations();
  void DefineBackOperations();
  void DefineFxOperations();
  void DefinePlusOperations();
  void DefineVideoOperations();
  void DefineFlashbackOperations();
  void PutInvPlusOnInterface();
  void PrintStep(const std::string& obj, size_t n);
  // A place that a dispatch is about to enter: a miss raises the engine's
  // failed-handler message and gives false.
  bool PlaceExists(const std::string& place, const std::string& context, const std::string& via);

  std::unique_ptr<LdHub> ld_;
  std::unique_ptr<IntHub> int_;
  bool lock_state_now_ = false;
  std::set<std::uint64_t> holds_;
  static inline CommonImpl* lock_book_ = nullptr;
  // Open actions of compound items by item; unset until built, which
  // levels without the markers never do.
  std::optional<std::map<std::string, std::vector<HintStr>>> inv_plus_;
  bool android_back_enabled_ = true;  // set back with every load of the module
  // Per place: its events, or nothing once all were found done.
  std::map<std::string, std::optional<std::vector<std::string>>> ZzCompleteChecked;
  // By hook kind (see IsHookKind), each with its places, in the order added.
  struct PlaceHook {
    HintStr place;
    std::function<void()> f;
  };
  std::array<std::vector<PlaceHook>, 8> zrm_events_;
  MgBackGate mg_back_gate_;
  struct MicroCount {
    int live = 0, serial = 0;
  };
  std::map<std::pair<std::string, std::string>, MicroCount> micro_counts_;  // by owner and type
};

bool IsHookKind(std::string_view kind);

}  // namespace game
