// A quit and the next start as a player has them: the engine's own close,
// on which the game writes its save as it does when the application closes,
// then a new engine on the same data folder that shares nothing with the
// last and plays the saved chapter from the main menu.
#pragma once

#include <string>

#include "engine/engine.h"

namespace qvtest {

// Boots the engine up to the main menu, what shows on the way (the phone's
// consent, the intro's film, a notice about a record set aside) answered as
// a player answers it, in whatever order it comes.
void OpenMenu(eng::Engine& e);

// The menu's play of the chapter the save holds: "" once a place of it
// shows, else what stopped the way there. The replay hub's chapters are
// entered from the extras, not by this.
std::string PlaySavedChapter(eng::Engine& e);

}  // namespace qvtest
