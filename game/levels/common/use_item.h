// The extra drop reactions that a level's inventory logic offers the drop
// dispatch, tried when no hint record takes a dropped item.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace game {

struct UseAddRow {
  std::string zone;  // the drop zone
  // A black-bar text id to show, or a function to call; anything else is a fault.
  std::variant<std::monostate, std::string, std::function<void()>> reaction;
  std::string zz;  // the compound-item view it applies in; "" while none is open
};

// `level_inv` derives from this beside eng::Module, so that the dispatch
// finds its table by the module's name.
class LevelInvUseAdd {
 public:
  virtual ~LevelInvUseAdd() = default;
  // By dropped object, tried in list order.
  std::map<std::string, std::vector<UseAddRow>> use_add;
};

}  // namespace game
