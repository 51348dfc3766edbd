// The pin button on the inventory bar: shows whether the bar closes by
// itself and flips that with a click.
#pragma once

#include <optional>

#include "game/shared/interface/widget.h"

namespace game {

class IntButtonLock : public WidgetCore {
 public:
  IntButtonLock();

  void MouseDown();
  void SetLock(bool lock);
  std::optional<bool> lock() const { return lock_; }

  static constexpr const char* kMount = "obj_int_inventory_lock";

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  std::optional<bool> lock_;
};

}  // namespace game
