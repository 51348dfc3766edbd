// The travel map's generic half: the show and close handshake, the input
// catcher while it fades, and the `is_in_map` switch of the gameplay services.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntMap : public WidgetCore {
 public:
  IntMap();

  // Neither checks whether the map is already open or closed.
  void Show();
  void Close();

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;
};

}  // namespace game
