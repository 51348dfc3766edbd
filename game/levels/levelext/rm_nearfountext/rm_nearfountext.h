// The bonus chapter's square before the fountain: the princess's three
// talks and the device, the mechanism with the spear and the magic disc,
// the golem that the heart, the sphere and the order revive, and the racks
// with the mouse, the two amulets and the three-wheel code door.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_nearfountext/racks_lock.h"

namespace game {

inline constexpr const char* kNearfountextPath = "assets/levels/levelext/rm_nearfountext/mod_nearfountext";

class RmNearfountext : public eng::Module {
 public:
  RmNearfountext();
  ~RmNearfountext() override;

  kit::RoomKit& kit() { return kit_; }
  // The code door's lock, once built in this level load.
  RacksLock* lock() { return lock_.get(); }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  static kit::Table RoomRows();
  static kit::Table RacksRows();
  static kit::Table GolemRows();
  void UseDevice(const std::string& item);
  void DeviceEnd();
  void SpearClick();
  void MouseReminder();
  void LoadLock();
  void LockWin();
  // Reset and Skip reach the lock only while it can be played.
  bool LockPlayable() const;

  kit::RoomKit kit_;
  std::unique_ptr<RacksLock> lock_;
  std::string device_item_;
  bool spear_click_ = false;
  bool reminding_ = false;
};

}  // namespace game
