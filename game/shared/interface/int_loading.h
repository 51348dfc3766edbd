// The loading widget: its game half hangs under it; it attaches nothing to
// the interface and hears nothing.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntLoading : public WidgetCore {
 public:
  IntLoading();

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
};

class IntLoadingImpl : public WidgetImpl {
 public:
  IntLoadingImpl() : WidgetImpl("int_loading_impl") {}
};

}  // namespace game
