// The hover look of the heads-up buttons: the hand cursor and glows that fade
// in on entering, the default cursor and the glows fading out on leaving.
#pragma once

#include <string>
#include <vector>

#include "game/shared/common/cursors.h"
#include "game/shared/interface/kept.h"

namespace game {

inline constexpr double kHoverFadeTime = 0.3;

struct HoverLook {
  // Faded together, all from the first one's alpha.
  std::vector<std::string> glows;
  // A text caption that turns white on entering and takes the common button
  // colour on leaving; "" for none.
  std::string caption;
  // An interface sound played on entering; "" for none.
  std::string sound;
  // The time of a full fade, and the cursor shown while hovering.
  double time = kHoverFadeTime;
  int cursor = CURSOR_HAND;
  bool operator==(const HoverLook&) const = default;
};


// A hover that turns back half way takes only the time of the way back.
void ButtonHover(const HoverLook& look, bool enter);
// Binds the area's enter and leave handlers to the hover.
void BindHover(const std::string& area, const HoverLook& look);
// A button's press area: mouse down runs `MouseDown` of the widget `core`,
// and the area hovers. False (with a trace line) when the area is missing.
bool BindButton(const std::string& area, const std::string& core, const HoverLook& look);

}  // namespace game
