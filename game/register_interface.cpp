/*
 * Lists the interface framework's modules and ties each class to the asset path it is loaded by.
 * Many widgets come as two modules, one under "assets/shared/interface" and one under
 * "assets/interface" whose path ends in "_impl". Others have a single module in one of the two
 * folders. RegisterModules calls this list as one of its steps, and Common::Init afterwards loads
 * the framework's own module by kInterfaceModulePath and runs its Init.
 */
#include "game/register_interface.h"

#include <memory>

#include "engine/module.h"
#include "game/interface/int_button_lock_impl.h"
#include "game/interface/int_blackbartext_impl.h"
#include "game/interface/int_button_hud_impl.h"
#include "game/interface/int_button_mg_impl.h"
#include "game/interface/int_button_providence.h"
#include "game/interface/int_button_recharge_impl.h"
#include "game/interface/int_dialog_character_impl.h"
#include "game/interface/int_dialog_hint.h"
#include "game/interface/int_dialog_ho_impl.h"
#include "game/interface/int_dialog_impl.h"
#include "game/interface/int_dialog_story_impl.h"
#include "game/interface/int_dialog_video_impl.h"
#include "game/interface/int_cube.h"
#include "game/interface/int_deploy_inv.h"
#include "game/interface/int_effects_impl.h"
#include "game/interface/int_helper.h"
#include "game/interface/int_complex_inv_impl.h"
#include "game/interface/int_frame_subroom_impl.h"
#include "game/interface/int_key_task.h"
#include "game/interface/int_inventory_impl.h"
#include "game/interface/int_lock.h"
#include "game/interface/int_map_impl.h"
#include "game/interface/int_strategy_guide_impl.h"
#include "game/interface/int_panel_notification_impl.h"
#include "game/interface/int_pause_impl.h"
#include "game/interface/int_popup_impl.h"
#include "game/interface/int_itempanel_impl.h"
#include "game/interface/int_panelhopair.h"
#include "game/interface/int_panelscr.h"
#include "game/interface/int_panelsgm.h"
#include "game/interface/int_taskheader_impl.h"
#include "game/interface/int_taskpanel_impl.h"
#include "game/interface/int_tutorial_impl.h"
#include "game/interface/interface_impl.h"
#include "game/shared/interface/int_blackbartext.h"
#include "game/shared/interface/int_button_hud.h"
#include "game/shared/interface/int_button_lock.h"
#include "game/shared/interface/int_button_mg.h"
#include "game/shared/interface/int_button_recharge.h"
#include "game/shared/interface/int_dialog.h"
#include "game/shared/interface/int_dialog_character.h"
#include "game/shared/interface/int_dialog_ho.h"
#include "game/shared/interface/int_dialog_story.h"
#include "game/shared/interface/int_dialog_video.h"
#include "game/shared/interface/int_effects.h"
#include "game/shared/interface/int_complex_inv.h"
#include "game/shared/interface/int_frame_subroom.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/interface/int_loading.h"
#include "game/shared/interface/int_map.h"
#include "game/shared/interface/int_strategy_guide.h"
#include "game/shared/interface/int_panel_notification.h"
#include "game/shared/interface/int_pause.h"
#include "game/shared/interface/int_popup.h"
#include "game/shared/interface/int_tutorial.h"
#include "game/shared/interface/int_window.h"
#include "game/shared/interface/int_itempanel.h"
#include "game/shared/interface/int_taskheader.h"
#include "game/shared/interface/int_taskpanel.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {
// Ties T to path through a factory that makes a new T at each call. The path is a std::string
// reference here, so both the named constants and the literals below are accepted. A string made
// from a literal lives only until the call to Add ends.
template <class T>
void Add(eng::Modules& m, const std::string& path) {
  // The lambda leaves path out of its captures, so it holds no reference to that short-lived
  // string. Capturing path by reference would leave it dangling once Add returns.
  m.Register(path, [] { return std::make_unique<T>(); });
}
}  // namespace

// The path texts must match what the loading side asks for, letter by letter, because nothing here
// derives them from the class. The class name is no reliable guide to the spelling:
// IntBlackBarText goes by "int_blackbartext" and IntTaskPanel by "int_taskpanel", yet
// IntComplexInv goes by "int_complex_inv".
void RegisterInterfaceModules(eng::Modules& m) {
  // The framework's own two modules use shared constants because other code names them as well:
  // Common::Init loads kInterfaceModulePath and then calls Init on the module "interface".
  Add<Interface>(m, kInterfaceModulePath);
  Add<InterfaceImpl>(m, kInterfaceImplModulePath);
  // A module with only a shared half, so there is no "_impl" line to go with it.
  Add<IntWindow>(m, "assets/shared/interface/int_window");
  // The usual pair: the same base name in both folders, with "_impl" added to the second path and
  // Impl to the second class. The two entries are independent, so adding a widget of this kind
  // takes both lines; with one left out, loading the other path still finds its class.
  Add<IntPause>(m, "assets/shared/interface/int_pause");
  Add<IntPauseImpl>(m, "assets/interface/int_pause_impl");
  Add<IntLoading>(m, "assets/shared/interface/int_loading");
  Add<IntLoadingImpl>(m, "assets/interface/int_loading_impl");
  // A module without a shared half. It lives in "assets/interface" but its path has no "_impl"
  // ending, so the folder alone does not tell whether the ending is needed.
  Add<IntLock>(m, "assets/interface/int_lock");
  Add<IntPopup>(m, "assets/shared/interface/int_popup");
  Add<IntPopupImpl>(m, "assets/interface/int_popup_impl");
  Add<IntEffects>(m, "assets/shared/interface/int_effects");
  Add<IntEffectsImpl>(m, "assets/interface/int_effects_impl");
  Add<IntPanelNotification>(m, "assets/shared/interface/int_panel_notification");
  Add<IntPanelNotificationImpl>(m, "assets/interface/int_panel_notification_impl");
  Add<IntButtonLock>(m, "assets/shared/interface/int_button_lock");
  Add<IntButtonLockImpl>(m, "assets/interface/int_button_lock_impl");
  Add<IntFrameSubroom>(m, "assets/shared/interface/int_frame_subroom");
  Add<IntFrameSubroomImpl>(m, "assets/interface/int_frame_subroom_impl");
  Add<IntBlackBarText>(m, "assets/shared/interface/int_blackbartext");
  Add<IntBlackBarTextImpl>(m, "assets/interface/int_blackbartext_impl");
  Add<IntDialog>(m, "assets/shared/interface/int_dialog");
  Add<IntDialogImpl>(m, "assets/interface/int_dialog_impl");
  Add<IntDialogHo>(m, "assets/shared/interface/int_dialog_ho");
  Add<IntDialogHoImpl>(m, "assets/interface/int_dialog_ho_impl");
  // Unlike the dialogs around it, the hint dialog has one module only, and its path stays without
  // the ending.
  Add<IntDialogHint>(m, "assets/interface/int_dialog_hint");
  Add<IntDialogStory>(m, "assets/shared/interface/int_dialog_story");
  Add<IntDialogStoryImpl>(m, "assets/interface/int_dialog_story_impl");
  Add<IntDialogVideo>(m, "assets/shared/interface/int_dialog_video");
  Add<IntDialogVideoImpl>(m, "assets/interface/int_dialog_video_impl");
  Add<IntDialogCharacter>(m, "assets/shared/interface/int_dialog_character");
  Add<IntDialogCharacterImpl>(m, "assets/interface/int_dialog_character_impl");
  Add<IntTutorial>(m, "assets/shared/interface/int_tutorial");
  Add<IntTutorialImpl>(m, "assets/interface/int_tutorial_impl");
  // Each button has its own class and path pair, even where several are declared in one header. A
  // button added to such a header is not reachable by path until it gets its lines here.
  Add<IntButtonHint>(m, "assets/shared/interface/int_button_hint");
  Add<IntButtonHintImpl>(m, "assets/interface/int_button_hint_impl");
  Add<IntButtonSkip>(m, "assets/shared/interface/int_button_skip");
  Add<IntButtonSkipImpl>(m, "assets/interface/int_button_skip_impl");
  Add<IntButtonInfo>(m, "assets/shared/interface/int_button_info");
  Add<IntButtonInfoImpl>(m, "assets/interface/int_button_info_impl");
  Add<IntButtonReset>(m, "assets/shared/interface/int_button_reset");
  Add<IntButtonResetImpl>(m, "assets/interface/int_button_reset_impl");
  Add<IntButtonGuide>(m, "assets/shared/interface/int_button_guide");
  Add<IntButtonGuideImpl>(m, "assets/interface/int_button_guide_impl");
  Add<IntButtonMap>(m, "assets/shared/interface/int_button_map");
  Add<IntButtonMapImpl>(m, "assets/interface/int_button_map_impl");
  Add<IntButtonMenu>(m, "assets/shared/interface/int_button_menu");
  Add<IntButtonMenuImpl>(m, "assets/interface/int_button_menu_impl");
  // This button, the task button and the task dialog are single modules again, so they take one
  // line each.
  Add<IntButtonProvidence>(m, "assets/interface/int_button_providence");
  Add<IntButtonTask>(m, "assets/interface/int_button_task");
  Add<IntDialogTask>(m, "assets/interface/int_dialog_task");
  Add<IntInventory>(m, "assets/shared/interface/int_inventory");
  Add<IntInventoryImpl>(m, "assets/interface/int_inventory_impl");
  Add<IntComplexInv>(m, "assets/shared/interface/int_complex_inv");
  Add<IntComplexInvImpl>(m, "assets/interface/int_complex_inv_impl");
  Add<IntDeployInv>(m, "assets/interface/int_deploy_inv");
  // Common's GetCurrentRoom operation looks for this module by the name "int_cube" and reports to
  // it whether the casket is the current place. It copes with the module being absent.
  Add<IntCube>(m, "assets/interface/int_cube");
  Add<IntMap>(m, "assets/shared/interface/int_map");
  Add<IntMapImpl>(m, "assets/interface/int_map_impl");
  Add<IntStrategyGuide>(m, "assets/shared/interface/int_strategy_guide");
  Add<IntStrategyGuideImpl>(m, "assets/interface/int_strategy_guide_impl");
  Add<IntHelper>(m, "assets/interface/int_helper");
  Add<IntTaskPanel>(m, "assets/shared/interface/int_taskpanel");
  Add<IntTaskPanelImpl>(m, "assets/interface/int_taskpanel_impl");
  Add<IntItemPanel>(m, "assets/shared/interface/int_itempanel");
  Add<IntItemPanelImpl>(m, "assets/interface/int_itempanel_impl");
  // The next three are single modules, and their class names differ in capitals: IntPanelHoPair,
  // but IntPanelsgm and IntPanelscr.
  Add<IntPanelHoPair>(m, "assets/interface/int_panelhopair");
  Add<IntPanelsgm>(m, "assets/interface/int_panelsgm");
  Add<IntPanelscr>(m, "assets/interface/int_panelscr");
  Add<IntTaskHeader>(m, "assets/shared/interface/int_taskheader");
  Add<IntTaskHeaderImpl>(m, "assets/interface/int_taskheader_impl");
  // This class and the next end in Impl but have no shared module of their own name. They stand
  // beside IntTaskHeaderImpl as further task header modules, each under its own path.
  Add<IntTaskHeaderTaskPanelImpl>(m, "assets/interface/int_taskheader_taskpanel_impl");
  Add<IntTaskHeaderInventoryImpl>(m, "assets/interface/int_taskheader_inventory_impl");
}

}  // namespace game
