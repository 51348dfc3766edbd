/*
 * Turns lists of steps into view tables, hands them to the room kit and builds all of it anew in
 * Init. The view methods called there install the tables, and the saddlebag's also enters a
 * function in `puzzles`. Reset and Skip look up the view that is open and call its function with
 * true or false; a view without an entry ignores both.
 */
#include "game/levels/level/level_inv_items.h"

#include "engine/api.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/story_inv.h"

namespace game {

MainItems::MainItems(eng::Module& inv_module) : inv(inv_module), kit(inv_module) {}

MainItems::~MainItems() = default;

kit::Table MainItems::View(std::vector<kit::Step> steps, const std::string& item, const std::string& after,
                           const std::vector<std::vector<std::string>>& either) {
  for (const auto& group : either) kit::Either(steps, group);
  kit::Table t = kit::ViewTable(kMainInventory, item, std::move(steps));
  t.after = after;
  return t;
}

void MainItems::InstallSteps(std::vector<kit::Step> steps, const std::string& item, const std::string& after,
                             const std::vector<std::vector<std::string>>& either) {
  kit.Install(View(std::move(steps), item, after, either));
}

MainItems* MainItems::Running() {
  // The cast also gives null when the unit holds compound items of another kind, so callers must
  // test the result.
  auto* inv = kit::Unit<StoryInv>(kMainInventory);
  return inv ? dynamic_cast<MainItems*>(&inv->compound()) : nullptr;
}

void MainItems::Op(const std::string& name, std::function<void(const eng::Args&)> f) {
  inv.Def(name, [f = std::move(f)](const eng::Args& a) -> eng::Value {
    f(a);
    return {};
  });
}

void MainItems::Init() {
  // Records and subscriptions are made anew at every level start, and so are
  // the puzzles' tables.
  kit.Clear();
  // The old functions and puzzles go before the views below are set up, so that Reset cannot reach
  // a puzzle of the previous start.
  puzzles.clear();
  bag.reset();
  saddlebag.reset();
  Bag();
  Boltcutter();
  Amulet();
  Saddlebag();
  Lantern();
  Corona();
  BagPrincess();
  Vines();
  Wire();
  SinisterLantern();
  Plafond();
  Crossbow();
  Book();
  Woodblock();
  IceBucket();
  BrokenCrown();
  FlashHelmet();
  BrokenKey();
  FlareGun();
  TreasureMap();
  // The touch adaptations, which apply on every platform.
  ld().port.InventoryPopupInit({"level_inv_hub"});
  ld().port.VideoResizeInRoom({"level_inv"});
  ld().port.fixUI();
}

void MainItems::Reset() {
  auto it = puzzles.find(intf().GetCurrentComplexInv().str());
  if (it != puzzles.end()) it->second(true);
}

void MainItems::Skip() {
  auto it = puzzles.find(intf().GetCurrentComplexInv().str());
  if (it != puzzles.end()) it->second(false);
}

}  // namespace game
