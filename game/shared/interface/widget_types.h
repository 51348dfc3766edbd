// Widget type ids, the z-step messages and the fixed names of the interface
// layer. Every id is a string equal to its own name.
#pragma once

namespace game {

#define QV_ID(n) inline constexpr const char* n = #n

// Types the registry knows from the start.
QV_ID(InterfaceWidget_FrameSubroom);
QV_ID(InterfaceWidget_Inventory);
QV_ID(InterfaceWidget_TaskPanel);
QV_ID(InterfaceWidget_TaskHeader);
QV_ID(InterfaceWidget_ItemPanel);
QV_ID(InterfaceWidget_BtnHint);
QV_ID(InterfaceWidget_BtnSkip);
QV_ID(InterfaceWidget_BtnInfo);
QV_ID(InterfaceWidget_BtnReset);
QV_ID(InterfaceWidget_BtnGuide);
QV_ID(InterfaceWidget_Map);
QV_ID(InterfaceWidget_BtnMap);
QV_ID(InterfaceWidget_BtnMenu);
QV_ID(InterfaceWidget_DialogHo);
QV_ID(InterfaceWidget_Dialog);
QV_ID(InterfaceWidget_Tutorial);
QV_ID(InterfaceWidget_BlackBarText);
QV_ID(InterfaceWidget_DialogVideo);
QV_ID(InterfaceWidget_DialogStory);
QV_ID(InterfaceWidget_DialogCharacter);
QV_ID(InterfaceWidget_Window);
QV_ID(InterfaceWidget_Popup);
QV_ID(InterfaceWidget_Effects);
QV_ID(InterfaceWidget_Pause);
QV_ID(InterfaceWidget_StrategyGuide);
// Registered with an empty module: nothing is ever added under them.
QV_ID(InterfaceWidget_Top);
QV_ID(InterfaceWidget_Transporter);
QV_ID(InterfaceWidget_Custom);

// Types that their adders register.
QV_ID(InterfaceWidget_PanelNotification);
QV_ID(InterfaceWidget_BtnLock);
QV_ID(InterfaceWidget_Cube);
QV_ID(InterfaceWidget_ComplexInv);
QV_ID(InterfaceWidget_Deploy_Inv);
QV_ID(InterfaceWidget_Dialog_Hint);
QV_ID(InterfaceWidget_Btn_Providence);
QV_ID(InterfaceWidget_Lock);
QV_ID(InterfaceWidget_Btn_Diary);
QV_ID(InterfaceWidget_InvestigationButton);
QV_ID(InterfaceWidget_Diary);
QV_ID(InterfaceWidget_Diary_Dcn);
QV_ID(InterfaceWidget_Button_Task);
QV_ID(InterfaceWidget_Dialog_Task);
QV_ID(InterfaceWidget_Helper);
QV_ID(InterfaceWidget_PanelHoPair);
QV_ID(InterfaceWidget_Panelsgm);
QV_ID(InterfaceWidget_Panelscr);

// Z steps between the task list and the inventory bar.
QV_ID(Command_TaskPanel_DecreaseZ);
QV_ID(Command_TaskPanel_IncreaseZ);
QV_ID(Command_Inventory_IncreaseZ);
QV_ID(Command_Inventory_DecreaseZ);

#undef QV_ID

// The top overlay: flying items and collect effects draw above the panels.
inline constexpr const char* InterfaceWidget_Top_Name = "int_top";
inline constexpr double kIntTopZ = 665;
inline constexpr double kIntWindowZ = 1444;
inline constexpr double kIntLockZ = 1490;

inline constexpr const char* kInterfaceModulePath = "assets/shared/interface/mod_interface";
inline constexpr const char* kInterfaceImplModulePath = "assets/interface/mod_interface_impl";
// Generic widgets load from here, their game halves and single widgets from
// the game's folder.
inline constexpr const char* kSharedWidgetDir = "assets/shared/interface/";
inline constexpr const char* kGameWidgetDir = "assets/interface/";

}  // namespace game
