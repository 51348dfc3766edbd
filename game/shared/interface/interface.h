// The module `interface`: the interface layer of a level. It keeps the
// registry of widget types, adds and removes widgets with their z orders,
// pairs every generic widget with its game half, anchors game halves on wide
// screens, lays out frame grids, and carries the facade operations through
// which the rest of the game reaches the widgets. A facade of a widget that is
// not present does nothing and gives a neutral result.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/module.h"
#include "engine/value.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/widget_types.h"

namespace game {

struct FrameGridParams {
  double grid_w = 0, grid_h = 0;      // the wanted frame size
  double corner_w = 0, corner_h = 0;  // corner size
  double mid_w = 0, mid_h = 0;        // the least middle stretch
  static FrameGridParams From(const eng::Json& j);
};

struct GridSize {
  double width = 0, height = 0;
};

class Interface : public eng::Module {
 public:
  Interface();
  ~Interface() override;

  // The running interface, or nothing.
  static Interface* Get();

  // --- the framework ---
  void Init();
  void LoadImplementation(const std::string& word, const std::string& module = "");
  void WideScreenUpdate(const std::string& word);
  // `z` nil: the window stack takes 1444, any other widget the running count.
  void WidgetAdd(std::string_view type, const eng::Value& z = {}, std::string_view path = {});
  // `z` nil: 0, never the running count.
  void CustomWidgetAdd(std::string_view type, std::string_view path, std::string_view module,
                       const eng::Value& z = {});
  void WidgetRemove(const std::string& type);
  void WidgetSetInput(const std::string& type, bool on);
  bool WidgetGetInput(const std::string& type) const;
  void WidgetSetVisible(const std::string& type, bool visible, bool fade = false);
  void InterfaceSetVisible(bool visible, bool fade = false);
  void InterfaceSetInput(bool on);
  void FrameGridSet(const std::string& grid, const FrameGridParams& p);
  GridSize GetParamsForGrid(const std::string& table, double text_w, double text_h) const;
  static std::optional<std::string> GetObjectName(const std::string& name);
  static std::string GetGameModeDesc();
  static double GetGlobalVector(const std::string& a, const std::string& b);

  // The module registered for a type ("" when none).
  std::string ModuleOf(std::string_view type) const;
  int count() const { return count_; }
  // A widget is present while its module is loaded and its object exists,
  // so widgets of an ended level and removed ones count as absent.
  static bool Present(std::string_view module);
  // Calls an operation of a present widget; nothing otherwise.
  static eng::Value Forward(std::string_view module, std::string_view op, const eng::Args& args = {});

  // --- inventory bar ---
  void InventoryShowObject(const std::string& item);
  void InventoryOpen();
  void InventoryClose();
  void InventoryAutoHideSet(bool autohide, bool force = false);
  bool InventoryAutoHideGet() const;
  void InventoryAutoHideSave();
  void InventoryAutoHideLoad();
  void InventoryItemAdd(const std::string& item, const std::string& scene_obj = "", const eng::Value& end = {});
  void InventoryItemRemove(const std::string& item);

  // --- hidden-object task list ---
  static void TaskPanelTaskAdd(eng::Json& list, const std::string& key, int count, int marked,
                               const eng::Json& hint);
  // Rewrites the list's names, counts and marks in place.
  void TaskPanelShow(eng::Json& list);
  void TaskPanelHide();
  void TaskPanelTaskComplete(const std::string& short_name, const std::string& key, const std::string& obj,
                             bool no_anim = false);
  static std::string TaskPanelGetTaskId(const std::string& short_name, const std::string& key);
  void TaskPanelTaskMark(const std::string& short_name, const std::string& key, int mark);
  int task_countdown() const { return task_countdown_; }

  // --- hidden-object item panel ---
  void ItemPanelItemAdd(eng::Json& list, const std::string& key, const eng::Value& hint = {}) const;
  void ItemPanelShow(const eng::Json& list);
  void ItemPanelHide();
  void ItemPanelItemRemove(const std::string& item);
  std::optional<int> itempanel_countdown() const { return itempanel_countdown_; }

  // --- touch zoom ---
  void EnableZoom(bool on);
  void EnableHoZoom(const std::string& obj, bool on, bool obj_only);

  // --- buttons, dialogs, windows ---
  void TutorialShow(const eng::Args& args);
  void TutorialHide(bool force);
  void ButtonMouseAnim(const std::string& sender, const std::string& focus, bool enter);
  std::string GetCurrentComplexInv() const;
  eng::Json& tutorial_arrows_show() { return tutorial_arrows_show_; }

  static constexpr double MOUSE_OVER_ANIM_TIME = kHoverFadeTime;

 private:
  void DefineFrameworkOps();
  // The module of a type; `custom` tells whether this level registered it.
  std::string_view ModuleView(std::string_view type, bool* custom = nullptr) const;
  // The wide-screen anchoring of the game half named `impl`.
  void WideScreenUpdateOf(const std::string& impl);
  void DefinePanelOps();
  void DefineFacadeOps();
  void FadeAlpha(const std::string& obj, bool visible, bool fade, double time);
  // The place on screen and its short name.
  static std::string ShownRoom();
  static std::string ShownShortName();
  // The scene on screen is won: its record is done, the exit room is stored
  // and the scene's own completion runs.
  void CompleteScene(bool lock);

  // The fixed registry is a table of constants; this level's custom types
  // (which may also re-register a fixed one) go here and win.
  std::map<std::string, std::string, std::less<>> custom_;
  bool registry_on_ = false;
  int count_ = 0;
  std::string last_picked_;
  int task_countdown_ = 0;
  std::optional<int> itempanel_countdown_;
  eng::Json tutorial_arrows_show_ = eng::Json::object();
};

}  // namespace game
