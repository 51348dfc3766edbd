#include "game/levels/common/story_inv.h"

namespace game {

// The bonus chapter's compound items come here.
void InitBonusViews(StoryInv&) {}

}  // namespace game
