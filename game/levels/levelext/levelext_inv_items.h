// The bonus chapter's compound items, held by `levelext_inv`: the bag with
// its button lock, the saw, hose, medallion, compass, potion list, disc and
// parchment.
#pragma once

#include <memory>
#include <string>

#include "game/levels/common/compound_items.h"
#include "game/levels/common/room_kit.h"

namespace game {

// The unit that holds the bonus chapter's compound items.
inline constexpr const char* kBonusInventory = "levelext_inv";

class BagextLock;

class BonusItems : public CompoundItems {
 public:
  explicit BonusItems(eng::Module& inv);
  ~BonusItems() override;
  void Init() override;
  std::vector<std::string> Events() const override { return kit.Events(); }
  // The bonus views hold no puzzle for the HUD's buttons.
  void Reset() override {}
  void Skip() override {}

  eng::Module& inv;
  kit::RoomKit kit;
  std::unique_ptr<BagextLock> lock;

 private:
  // A braced list of steps, moved out of it; or a list already made.
  template <size_t N>
  void Install(kit::Step (&&steps)[N], const std::string& item) {
    InstallSteps(kit::Moved(std::move(steps)), item);
  }
  template <class V>
    requires std::same_as<V, std::vector<kit::Step>>
  void Install(V steps, const std::string& item) {
    InstallSteps(std::move(steps), item);
  }
  void InstallSteps(std::vector<kit::Step> steps, const std::string& item);
  // A view whose table a function of nothing makes: made at the first start
  // and kept for the run, installed at every start.
  void Install(kit::Table (*make)()) { kit.Install(make); }
  template <size_t N>
  static kit::Table View(kit::Step (&&steps)[N], const std::string& item) {
    return View(kit::Moved(std::move(steps)), item);
  }
  static kit::Table View(std::vector<kit::Step> steps, const std::string& item);
  void Op(const std::string& name, std::function<void(const eng::Args&)> f);
  void Bag();
  void Saw();
  void Hose();
  void Medallion();
  void Compass();
  void PotionList();
  void Disc();
  void Parchment();
};

}  // namespace game
