// The game's own message identifiers: strings equal to their names.
#pragma once

namespace game {

// Each constant is a plain `const char*`, so `==` between two of them compares addresses; compare
// through std::string or std::string_view to match the text. `inline` lets the header be included
// in many sources and still leaves one object per name.
inline constexpr const char* Event_ButtonGuide_Click = "Event_ButtonGuide_Click";
inline constexpr const char* Event_ButtonHint_Click = "Event_ButtonHint_Click";
inline constexpr const char* Event_ButtonInfo_Click = "Event_ButtonInfo_Click";
inline constexpr const char* Event_ButtonReset_Click = "Event_ButtonReset_Click";
inline constexpr const char* Event_ButtonSkip_Click = "Event_ButtonSkip_Click";
inline constexpr const char* Event_ButtonLock_Click = "Event_ButtonLock_Click";
inline constexpr const char* Event_ButtonMap_Click = "Event_ButtonMap_Click";
inline constexpr const char* Event_ButtonMenu_Click = "Event_ButtonMenu_Click";
inline constexpr const char* Event_FrameSubroom_Click = "Event_FrameSubroom_Click";
inline constexpr const char* Event_Tutorial_Click = "Event_Tutorial_Click";
// The compiler does not compare a constant's name with its text, so a rename has to change both by
// hand or messages go out under the old name.
inline constexpr const char* Event_HoHint_NoObjects = "Event_HoHint_NoObjects";
inline constexpr const char* Event_DialogHo_Show = "Event_DialogHo_Show";
inline constexpr const char* Event_DialogHo_Hide = "Event_DialogHo_Hide";
inline constexpr const char* Event_PanelNotification_Click = "Event_PanelNotification_Click";
inline constexpr const char* Command_Effect_ShowHoHint = "Command_Effect_ShowHoHint";
// Every state the pin button is given: {changeto = the bar's auto-hide}.
inline constexpr const char* Event_Inventory_Lock_Change = "Event_Inventory_Lock_Change";

}  // namespace game
