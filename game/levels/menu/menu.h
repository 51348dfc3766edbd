// The menu level: its level module `menu` adds the interface widgets the
// menu screens need and hands the screens to the framework, which loads
// them and enters the first one.
#pragma once

#include <string>
#include <vector>

#include "engine/module.h"

namespace eng {
class Modules;
}

namespace game {

inline constexpr const char* kMenuPath = "assets/levels/menu/mod_menu";

class Menu : public eng::Module {
 public:
  Menu();
  void Start(const eng::Value& param);
};

// The level module and every screen, each under its module path.
void RegisterMenuModules(eng::Modules& m);

}  // namespace game
