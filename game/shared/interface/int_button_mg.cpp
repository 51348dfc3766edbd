/*
 * Sets up the two buttons that stand beside a mini-game and binds their show and hide calls. The
 * info button defines its own pair, because it also keeps the name of the game it is shown for,
 * set before it shows and dropped before it hides.
 */
#include "game/shared/interface/int_button_mg.h"

#include "engine/api.h"
#include "game/shared/common/events.h"

namespace game {

MgButton::MgButton(std::string name, std::string word, std::string click_event)
    : HudButton(std::move(name), std::move(word), std::move(click_event)) {
  Def("Show", this, &MgButton::Show);
  Def("Hide", this, &MgButton::Hide);
}

IntButtonInfo::IntButtonInfo() : MgButton("int_button_info", "button_info", Event_ButtonInfo_Click) {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        const eng::Value& game = eng::Arg(a, 0);
        // An argument that is no string leaves the name unset, and the button shows all the same.
        show_for_game_ = game.is_string() ? std::optional<std::string>(game.str()) : std::nullopt;
        Show();
        return {};
      }));
  Def("Hide", eng::Fn([this](const eng::Args&) -> eng::Value {
        show_for_game_.reset();
        Hide();
        return {};
      }));
  DefField(
      "ShowForGame", [this] { return show_for_game_ ? eng::Value(*show_for_game_) : eng::Value(); },
      [this](const eng::Value& v) {
        // An assigned empty string unsets the name here, while `Show` stores one as it is.
        show_for_game_ = v.is_string() && !v.str().empty() ? std::optional<std::string>(v.str()) : std::nullopt;
      });
}

IntButtonReset::IntButtonReset() : MgButton("int_button_reset", "button_reset", Event_ButtonReset_Click) {}

}  // namespace game
