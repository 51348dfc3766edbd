#include "game/levels/common/story_inv.h"

namespace game {

// The main story's compound items come here.
void InitMainViews(StoryInv&) {}

}  // namespace game
