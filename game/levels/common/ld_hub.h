// The hubs `ld` and `intf` through which places, scenes and widgets reach the
// gameplay services: `ld()` those of `common_impl`, the platform's
// adjustments, the room switcher and the system dialogs, `intf()` the
// interface and, by their own operations, the widgets a place reaches itself.
// A place calls a service through them only; by name (`eng::CallIf`) it
// calls just another place or a level, or a unit chosen as it runs.
// `common_impl` makes both anew at every `Init`; the members keep the names
// the game calls them by.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/levels/common/notes.h"

namespace game {

class CommonImpl;

// A requirement list: progress events that must all be done. One name is a
// list of one.
struct Requirements {
  std::vector<std::string> events;
  Requirements() = default;
  Requirements(std::string one) : events{std::move(one)} {}
  Requirements(const char* one) : events{std::string(one)} {}
  Requirements(std::vector<std::string> list) : events(std::move(list)) {}
  Requirements(std::initializer_list<std::string> list) : events(list) {}
  // A list is its entries, any other value a list of one; entries that are
  // no text never count as done.
  static Requirements From(const eng::Value& v);
};

// An operation of a service, forwarded by the name the game calls it by: a
// missing unit or operation does nothing (`Traced` writes a trace line for
// it), and on a stand-in hub, while no services run, nothing is called.
class HubOp {
 public:
  HubOp(const char* module, const char* op, bool live) : module_(module), op_(op), live_(live) {}
  eng::Value operator()(const eng::Args& args = {}) const;
  eng::Value Traced(const eng::Args& args = {}) const;
  bool Has() const;

 private:
  const char* module_;
  const char* op_;
  bool live_;
};

class LdHub {
  CommonImpl* impl_;

 public:
  explicit LdHub(CommonImpl* impl = nullptr) : impl_(impl) {}

  // Progress tests.
  bool ZzCompleteCheck(const std::string& progress);
  bool ZzCompleteCheck(const std::string& place, const std::string& typep, bool no = false);
  bool CheckRequirements(const Requirements& requirements);
  // With return_count, the number of entries done; without, 1 when all are.
  int CheckRequirements(const Requirements& requirements, bool return_count);
  bool CheckRequirementsLast(const Requirements& requirements);

  void ShCur(int cursor);
  void CopyObj(const std::string& fromname, const std::string& toname, const std::string& obj_type = "spr",
               const std::string& attachto = "");

  // Locks and timers.
  void StartTimer(const std::string& timer_name, double time, std::function<void()> endtrig, bool locked = false);
  void StartTimer(double time, std::function<void()> endtrig, bool locked = false);
  bool Lock(int state);
  void LockRm(int state);
  void LockCustom(const std::string& name, int state);

  void LogTrace(const eng::Args& values);

  // Black-bar remarks.
  void ShowBbt(const std::string& id, const std::string& character = "", const std::string& voice = "");
  bool ShowBbtOpn(const std::string& room);

  // Utilities.
  std::vector<std::string> StringDivide(const std::string& text);
  std::optional<long long> NumberFromString(const std::string& text);
  void SetWidgetsVisible(const eng::Value& list, const eng::Value& visible, bool fast = false);
  bool ApplyCheck(const std::string& obj, const std::string& zone, bool inzz, const std::string& parent = "");

  void CloseSubRoom();

  // Pick-up effects and the mini-game zoom.
  void FxAnmObj(const std::string& obj, bool with_no_delete = false, const eng::KeyList& anim_table = {});
  std::string FxBlickAnmObj(const std::string& obj, bool with_sound = false, const std::string& resource = "",
                            bool dont_clear_particle = false);
  void mmgZoomInit(const std::string& prg, const std::string& sfx_zoom_in = "", const std::string& sfx_zoom_out = "",
                   const std::string& prg_off_init = "");

  bool IsLastActionLeft(const Requirements& events);

  // Scenery videos: a name or a list of variants, declared in a room's Init.
  void VidStaticInit(const eng::Value& video, const eng::Value& owners, const eng::Value& sfx = {},
                     const eng::Value& delay = {}, const eng::Value& prg_true = {}, const eng::Value& prg_false = {},
                     const eng::Value& sfx_rnd = {}, const std::string& root = "");
  // Driven by rooms as the story changes the scene. The video is the very
  // value given to VidStaticInit; run-after and stop-after lists left out
  // (nil or false) are not tested.
  void VidStaticPlay(const eng::Value& video, const eng::Value& prg_true = {}, const eng::Value& prg_false = {},
                     bool keep_current = false);
  void VidStaticPause(const eng::Value& video, const eng::Value& prg_true = {}, const eng::Value& prg_false = {});
  void VidStaticContinue(const eng::Value& video, const eng::Value& prg_true = {}, const eng::Value& prg_false = {});
  void VidStaticReset(const eng::Value& video, const eng::Value& prg_true = {}, const eng::Value& prg_false = {});
  void VidStaticDetach(const eng::Value& video);
  void VidStaticAttach(const eng::Value& video);
  void VidStaticHide(const eng::Value& video, double time = 0.5);
  void VidStaticShow(const eng::Value& video, double time = 0.5, std::optional<double> alpha = {});

  // Readable notes, registered by places in their Init.
  void NoteInit(const std::string& closed, const std::string& opened, NoteReaction bbt_reaction = {},
                NoteSound sfx_open = {}, NoteSound sfx_close = {});
  void NoteRelaseLock(const std::string& closed);
  void NoteRemovable(const std::string& closed, std::function<void()> func_end = {});

  // The level-design library.
  LdMath Math;
  LdCollision Collision;
  LdAnim Anim;
  LdTable Table;
  LdPools Pool;
  LdClock Clock;
  LdDebag Debag;
  void CopyStruct(const eng::Value& fromname, const eng::Value& count, const eng::Value& pos_step = {}) {
    game::CopyStruct(fromname, count, pos_step);
  }
  // Shortcuts of the Table operations.
  eng::Value TableContains(const eng::Json& test, const eng::Json& val, bool key_return = false) const {
    return Table.Contains(test, val, key_return);
  }
  eng::Json TableCopy(const eng::Json& t) const { return Table.Copy(t); }
  TableEqualsResult TableEquals(const eng::Json& t1, const eng::Json& t2) const { return Table.Equals(t1, t2); }
  double TableSum(const eng::Json& t) const { return Table.Sum(t); }
  eng::Json TableShuffle(const eng::Json& tab) const { return Table.Shuffle(tab); }
  // The pick-up effect, at most once per frame.
  void PlayGetSound();
  // Whether the debug console's level-design mode is on.
  bool IsLdCheater() const;
  void MicroClick(const std::string& type, std::optional<double> z = {}, std::optional<double> delay = {},
                  std::optional<int> max = {}, std::optional<double> life = {});
  void SetGHOMask();
  void SetMinibackPostfixForRoom(const std::string& room, const std::string& postfix, const std::string& type);
  std::string GetMinibackPostfixForRoom(const std::string& room, const std::string& type) const;

  // Animation playing of the story actions. The debug console and the play
  // bot put their own in place while they run.
  // Whether an item of the bar may be dropped on the scene; the story levels'
  // inventory modules put the bar's switch here, the play bot its own.
  using InvSetDropableFn = std::function<void(const std::string& item, bool on, bool once)>;
  InvSetDropableFn InvSetDropable;

  using AnimPlayFn = std::function<void(const std::string& obj, const std::string& seq, std::function<void()> end)>;
  void AnimPlay(const std::string& obj, const std::string& seq, std::function<void()> end = {});
  AnimPlayFn anim_play_replacement;

  // The services' operations that places call as they are, arguments and all.
  HubOp FlashbackHide{"common_impl", "FlashbackHide", impl_ != nullptr};
  HubOp FlashbackInit{"common_impl", "FlashbackInit", impl_ != nullptr};
  HubOp FlashbackShow{"common_impl", "FlashbackShow", impl_ != nullptr};
  HubOp HintShowAnm{"common_impl", "HintShowAnm", impl_ != nullptr};
  HubOp InventoryComplexItemAdd{"common_impl", "InventoryComplexItemAdd", impl_ != nullptr};
  HubOp PlayAudio{"common_impl", "PlayAudio", impl_ != nullptr};
  HubOp PopupHide{"common_impl", "PopupHide", impl_ != nullptr};
  HubOp PopupShow{"common_impl", "PopupShow", impl_ != nullptr};
  HubOp ProcessMultiUseAll{"common_impl", "ProcessMultiUseAll", impl_ != nullptr};
  HubOp SoundSfx{"common_impl", "SoundSfx", impl_ != nullptr};
  HubOp StopAllEnv{"common_impl", "StopAllEnv", impl_ != nullptr};
  HubOp StopAllMus{"common_impl", "StopAllMus", impl_ != nullptr};
  HubOp UseItem{"common_impl", "UseItem", impl_ != nullptr};
  HubOp VideoSubtitleVocStart{"common_impl", "VideoSubtitleVocStart", impl_ != nullptr};
  HubOp VideoSubtitleVocStop{"common_impl", "VideoSubtitleVocStop", impl_ != nullptr};

  // The room switcher and the system dialogs (`ld().room.Define(...)`).
  struct RoomOps {
    bool live;
    HubOp Define{"room", "Define", live};
  } room{impl_ != nullptr};
  struct DialogOps {
    bool live;
    HubOp HandlerOpen{"dialog", "HandlerOpen", live};
  } dialog{impl_ != nullptr};

  // The platform's adjustments (`ld().port.fixUI()`).
  struct Port {
    bool live;
    HubOp InventoryPopupInit{"port", "InventoryPopupInit", live};
    HubOp VideoResizeInRoom{"port", "VideoResizeInRoom", live};
    HubOp fixUI{"port", "fixUI", live};
    HubOp sequel{"port", "sequel", live};
  } port{impl_ != nullptr};
};

class IntHub {
  bool live_;

 public:
  explicit IntHub(bool live = false) : live_(live) {}
  // The interface's operations that places call, by the interface's names.
  HubOp ArrPuzzles{"interface", "ArrPuzzles", live_};
  HubOp CheckMorphing{"interface", "CheckMorphing", live_};
  HubOp CheckPuzzles{"interface", "CheckPuzzles", live_};
  HubOp DialogShow{"interface", "DialogShow", live_};
  HubOp DialogVideoHide{"interface", "DialogVideoHide", live_};
  HubOp DialogVideoShow{"interface", "DialogVideoShow", live_};
  HubOp DialogVideoSubtitleHide{"interface", "DialogVideoSubtitleHide", live_};
  HubOp GetCurrentComplexInv{"interface", "GetCurrentComplexInv", live_};
  HubOp HelperAdd{"interface", "HelperAdd", live_};
  HubOp HelperGet{"interface", "HelperGet", live_};
  HubOp HelperJump{"interface", "HelperJump", live_};
  HubOp HelperReturn{"interface", "HelperReturn", live_};
  HubOp InterfaceSetInput{"interface", "InterfaceSetInput", live_};
  HubOp InterfaceSetVisible{"interface", "InterfaceSetVisible", live_};
  HubOp InventoryItemAdd{"interface", "InventoryItemAdd", live_};
  HubOp InventoryItemRemove{"interface", "InventoryItemRemove", live_};
  HubOp KeyUpdate{"interface", "KeyUpdate", live_};
  HubOp LockAdd{"interface", "LockAdd", live_};
  HubOp PopupHide{"interface", "PopupHide", live_};
  HubOp PopupShow{"interface", "PopupShow", live_};
  HubOp TutorialHide{"interface", "TutorialHide", live_};
  HubOp TutorialShow{"interface", "TutorialShow", live_};
  HubOp WidgetAdd{"interface", "WidgetAdd", live_};
  HubOp WidgetRemove{"interface", "WidgetRemove", live_};
  HubOp WidgetSetInput{"interface", "WidgetSetInput", live_};
  HubOp WidgetSetVisible{"interface", "WidgetSetVisible", live_};
  HubOp WindowShow{"interface", "WindowShow", live_};

  // The game's own interface behind it (`intf().impl.ShowMgAchievements()`).
  struct Impl {
    bool live;
    HubOp ShowMgAchievements{"interface_impl", "ShowMgAchievements", live};
  } impl{live_};

  // The widgets that places reach themselves, each by its own operations
  // (`intf().helper.HelperSetVisible(...)`).
  struct BlackBarTextImpl {
    bool live;
    HubOp HideAnim{"int_blackbartext_impl", "HideAnim", live};
  } blackbartext_impl{live_};
  struct ButtonMapImpl {
    bool live;
    HubOp Lock{"int_button_map_impl", "Lock", live};
    HubOp UnLock{"int_button_map_impl", "UnLock", live};
  } button_map_impl{live_};
  struct DialogHo {
    bool live;
    HubOp Show{"int_dialog_ho", "Show", live};
  } dialog_ho{live_};
  struct Helper {
    bool live;
    HubOp HelperFlyReturn{"int_helper", "HelperFlyReturn", live};
    HubOp HelperReturn{"int_helper", "HelperReturn", live};
    HubOp HelperSetVisible{"int_helper", "HelperSetVisible", live};
    HubOp LoadAnotherPrg{"int_helper", "LoadAnotherPrg", live};
  } helper{live_};
  struct Inventory {
    bool live;
    HubOp StdItemFlyAnimation{"int_inventory", "StdItemFlyAnimation", live};
  } inventory{live_};
  struct InventoryImpl {
    bool live;
    HubOp TempLock{"int_inventory_impl", "TempLock", live};
  } inventory_impl{live_};
  struct ItemPanel {
    bool live;
    HubOp AddObject{"int_itempanel", "AddObject", live};
    HubOp DeleteObject{"int_itempanel", "DeleteObject", live};
  } itempanel{live_};
  // The travel map's room table, which the story writes a room's lock into.
  struct MapImpl {
    bool live;
    HubOp map_rooms{"int_map_impl", "map_rooms", live};
    // The row of that room shown locked, no travel there; a map without
    // the row traces it.
    void LockRoom(const std::string& key) const;
  } map_impl{live_};
  struct Pause {
    bool live;
    HubOp Hide{"int_pause", "Hide", live};
  } pause{live_};
  struct TaskPanelImpl {
    bool live;
    HubOp GetTaskColors{"int_taskpanel_impl", "GetTaskColors", live};
  } taskpanel_impl{live_};
};

// The hubs of the running `common_impl`; empty stand-ins when none runs.
LdHub& ld();
IntHub& intf();

}  // namespace game
