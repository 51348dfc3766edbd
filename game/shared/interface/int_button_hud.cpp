/*
 * A press on one of these buttons sends its click event, after an analytics report if the button
 * has a code. HudButton does the setup and the press for all three, which differ only in the
 * names, event and code handed to its constructor.
 */
#include "game/shared/interface/int_button_hud.h"

#include "engine/api.h"
#include "game/shared/common/device.h"
#include "game/shared/common/events.h"

namespace game {

HudButton::HudButton(std::string name, std::string word, std::string click_event, int analytics)
    : WidgetCore(std::move(name)), word_(std::move(word)), click_event_(std::move(click_event)), analytics_(analytics) {
  Def("MouseDown", this, &HudButton::MouseDown);
}

void HudButton::Init(const eng::Value& z) {
  LoadImplementation(word_);
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate(word_);
}

void HudButton::MouseDown() {
  if (analytics_) Analytics(analytics_);
  eng::Send(click_event_);
}

IntButtonGuide::IntButtonGuide() : HudButton("int_button_guide", "button_guide", Event_ButtonGuide_Click, 17) {}
IntButtonMap::IntButtonMap() : HudButton("int_button_map", "button_map", Event_ButtonMap_Click) {}
IntButtonMenu::IntButtonMenu() : HudButton("int_button_menu", "button_menu", Event_ButtonMenu_Click) {}

}  // namespace game
