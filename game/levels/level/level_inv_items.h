// The main story's compound items, held by `level_inv`: the views' steps, the
// bag's and the saddlebag's puzzles and the view hooks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/common/compound_items.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

// The unit that holds the main story's compound items.
inline constexpr const char* kMainInventory = "level_inv";

class MainItems : public CompoundItems {
 public:
  explicit MainItems(eng::Module& inv);
  ~MainItems() override;
  void Init() override;
  std::vector<std::string> Events() const override { return kit.Events(); }
  void Reset() override;
  void Skip() override;

  eng::Module& inv;
  kit::RoomKit kit;
  // The puzzles' tables: made by their first load in a level.
  std::unique_ptr<MmgCore> bag;
  std::unique_ptr<MmgCore> saddlebag;

  // The puzzle of a view, by the view's name: Reset (true) or Skip.
  std::map<std::string, std::function<void(bool reset)>> puzzles;

  // `after`: the event that gives the item, where no table does; `either`:
  // groups of steps done in either order.
  template <size_t N>
  void Install(kit::Step (&&steps)[N], const std::string& item, const std::string& after = "",
               const std::vector<std::vector<std::string>>& either = {}) {
    InstallSteps(kit::Moved(std::move(steps)), item, after, either);
  }
  // A list already made (only a vector: a braced list takes the form above).
  template <class V>
    requires std::same_as<V, std::vector<kit::Step>>
  void Install(V steps, const std::string& item, const std::string& after = "",
               const std::vector<std::vector<std::string>>& either = {}) {
    InstallSteps(std::move(steps), item, after, either);
  }
  // A view whose table a function of nothing makes (no unit, no record, no
  // state read; its handlers look up what they act on when they run): made
  // at the first start and kept for the run, installed at every start.
  void Install(kit::Table (*make)()) { kit.Install(make); }
  // The table of a view of the main story's inventory, for those functions.
  template <size_t N>
  static kit::Table View(kit::Step (&&steps)[N], const std::string& item, const std::string& after = "",
                         const std::vector<std::vector<std::string>>& either = {}) {
    return View(kit::Moved(std::move(steps)), item, after, either);
  }
  static kit::Table View(std::vector<kit::Step> steps, const std::string& item, const std::string& after = "",
                         const std::vector<std::vector<std::string>>& either = {});
  // The items of the running start, for a kept table's handlers; null, with
  // a trace line, when the inventory is not loaded.
  static MainItems* Running();
  // An operation of the module.
  void Op(const std::string& name, std::function<void(const eng::Args&)> f);

 private:
  void InstallSteps(std::vector<kit::Step> steps, const std::string& item, const std::string& after,
                    const std::vector<std::vector<std::string>>& either);
  void Bag();
  void Boltcutter();
  void Amulet();
  void Saddlebag();
  void Lantern();
  void Corona();
  void BagPrincess();
  void Vines();
  void Wire();
  void SinisterLantern();
  void Plafond();
  void Crossbow();
  void Book();
  void Woodblock();
  void IceBucket();
  void BrokenCrown();
  void FlashHelmet();
  void BrokenKey();
  void FlareGun();
  void TreasureMap();
};

}  // namespace game
