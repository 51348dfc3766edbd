// The bonus chapter's gateway on the real level: the first entry's push,
// the guardian and the fire amulet, the window's shields, the barrel's cat,
// the valve and the fire-hose game it starts.
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_gatewayext/rm_gatewayext.h"
#include "tests/game/rooms/story_room_env.h"

namespace {

using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_gatewayext";

struct Gateway : StoryRoom {
  Gateway() : StoryRoom("levelext", "ext") {}
};

TEST(Gatewayext, Probe) {
  Gateway r;
  r.Enter(kRoom, "opn_gatewayext");
  for (const auto& l : r.engine().trace().lines())
    if (l.find("gatewayext") != std::string::npos || l.find("rror") != std::string::npos) std::cout << l << "\n";
}

}  // namespace
