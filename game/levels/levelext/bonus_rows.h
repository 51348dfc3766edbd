// Small row helpers the bonus chapter's last rooms share.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/value.h"
#include "game/levels/common/room_kit.h"

namespace game::bonus {

// Looks that hold only until the pick-up `ev` has taken their object.
inline kit::Looks Until(const char* ev, kit::Looks looks) {
  return kit::Unless(Requirements(ev), std::move(looks));
}

// A pick-up whose begin handler also takes these objects.
inline kit::Step Take(std::string event, std::string reward, const std::string& place, kit::Looks begins,
                      kit::Looks looks = {}, kit::Looks opens = {}) {
  kit::Step s = kit::PickUp(std::move(event), std::move(reward), place, std::move(looks), std::move(opens));
  s.begins = std::move(begins);
  return s;
}

}  // namespace game::bonus
