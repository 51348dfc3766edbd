// What the inventory modules of the two story levels share: the extra drop
// reactions, the collectors of multi-part items and their drag check.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/module.h"
#include "engine/object.h"
#include "game/levels/common/compound_items.h"
#include "game/levels/common/use_item.h"

namespace game {

// An item put together from parts found in several places. Each part's
// flight into the bar ends in the item's collector with the part's event.
struct MultiPartItem {
  std::string collector;           // "ProcessGetRoseAll"
  std::string item;                // "inv_rose"
  std::vector<std::string> parts;  // the part events, in order
  bool layers = true;              // "inv_rose" + n shown as part n arrives
  // Parts whose event ends in no number of theirs.
  std::map<std::string, int> numbers = {};
};

class StoryInv : public eng::Module, public LevelInvUseAdd {
 public:
  // `make` gives the chapter's compound items the module holds.
  StoryInv(const std::string& name, const std::string& chapter, CompoundItemsMaker make,
           std::vector<MultiPartItem> items);

  // The collector's work for one arrived part.
  void Collect(const MultiPartItem& item, const std::string& event);
  // Draggable, with the complete item's popup on hover, once every part is
  // in and no part of it is still flying; else not draggable.
  void DragCheck(const std::string& item, const std::string& event, const std::vector<std::string>& parts);
  // Whether the parts are all done, the given one counted as done.
  bool UseCheck(const std::string& item, const std::string& event, const std::vector<std::string>& parts);
  const std::vector<MultiPartItem>& items() const { return items_; }
  const CompoundItems& compound() const { return *compound_; }
  CompoundItems& compound() { return *compound_; }
  // Forgets the hover handlers remembered since the module was loaded.
  void ForgetHovers() { hover_.clear(); }

  // A drop reaction that calls a place's action, with an item or without.
  static std::function<void()> PlaceAction(const std::string& place, const std::string& action,
                                           const std::string& item = "");
  // Puts the bar's drop switch into `ld`.
  static void PublishInvSetDropable();

 protected:
  // The compound items' views, their steps and puzzles.
  std::unique_ptr<CompoundItems> compound_;

 private:
  std::vector<MultiPartItem> items_;
  std::map<std::string, eng::Handler> hover_;
};

}  // namespace game
