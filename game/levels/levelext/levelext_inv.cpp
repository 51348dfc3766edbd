/*
 * Sets up the bonus chapter's inventory module on top of StoryInv. The constructor hands over the
 * item factory and the table of items gathered in parts; Init fills the drop table, takes the
 * shared name `level_inv` and only then starts the compound views.
 */
#include "game/levels/levelext/levelext_inv.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/levelext/levelext_inv_items.h"
#include "game/shared/common/common.h"

namespace game {

namespace {

std::unique_ptr<CompoundItems> MakeItems(eng::Module& inv) { return std::make_unique<BonusItems>(inv); }

// Each row ties an operation name to a whole item and the pick-up events of its parts. The link is
// by text: the bag's ring steps call ProcessGetRingextAll with get_ringext1 or get_ringext4, so a
// row or event must be renamed in both places.
std::vector<MultiPartItem> MultiPartItems() {
  return {
      {"ProcessGetSpokeextAll",
       "inv_spokeext",
       {"get_spokeext1", "get_spokeext2", "get_spokeext3", "get_spokeext4"},
       false},
      {"ProcessGetKnobextAll", "inv_knobext", {"get_knobext1", "get_knobext2"}},
      {"ProcessGetSketchextAll", "inv_sketchext", {"get_sketchext1", "get_sketchext2", "get_sketchext3"}},
      {"ProcessGetRingextAll", "inv_ringext", {"get_ringext1", "get_ringext2", "get_ringext3", "get_ringext4"}, false},
      {"ProcessGetHeartextAll", "inv_heartext", {"get_heartext1", "get_heartext2"}},
  };
}

}  // namespace

LevelextInv::LevelextInv() : StoryInv("levelext_inv", "levelext", MakeItems, MultiPartItems()) {
  Def("Init", this, &LevelextInv::Init);
  Def("ProcessUseChecker", [this](const eng::Args& a) -> eng::Value {
    return UseCheck(eng::Arg(a, 0).str(), eng::Arg(a, 1).str(), TextList(eng::Arg(a, 2)));
  });
}

void LevelextInv::Init() {
  auto act = [](const char* place, const char* action, const char* item = "") {
    return StoryInv::PlaceAction(place, action, item);
  };
  // The assignment replaces the whole table, so running Init again leaves no entries from before.
  use_add = {
      {"inv_knobext",
       {{"gfx_skullszzext_knobext_zone_dop", act("rm_firstfloorext", "use_knobext", "inv_knobext"), ""}}},
      {"inv_fireamuletext", {{"obj_firstfloorext_block", act("rm_firstfloorext", "wrong_fireamulet"), ""}}},
  };
  PublishInvSetDropable();
  ForgetHovers();
  // From here on the drop dispatch, the view and the buttons reach this module.
  eng::E().modules().Alias("level_inv", name());
  compound_->Init();
  ld().port.InventoryPopupInit({"levelext_inv_hub"});
  ld().port.VideoResizeInRoom({name()});
  ld().port.fixUI();
}

}  // namespace game
