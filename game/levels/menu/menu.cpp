/*
 * Puts up the interface widgets the menu screens rely on, then passes the start parameter and the
 * screen list to the framework. The second half maps each module path to a factory, so a screen
 * object is built only when its factory is run. Start needs nothing from the registration beyond
 * the screens being obtainable by path, but its own order of calls matters, because the widget
 * count decides depth.
 */
#include "game/levels/menu/menu.h"

#include <memory>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/menu/rm_achievements.h"
#include "game/levels/menu/rm_collectibles.h"
#include "game/levels/menu/rm_credits.h"
#include "game/levels/menu/rm_extra.h"
#include "game/levels/menu/rm_intro.h"
#include "game/levels/menu/rm_menu.h"
#include "game/levels/menu/rm_sequel.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/widget_types.h"

namespace game {

Menu::Menu() : eng::Module("menu") { Def("Start", this, &Menu::Start); }

void Menu::Start(const eng::Value& param) {
  // Without a z of its own the window stack takes 1444, and the others the
  // count of widgets added so far: 3, 4 and, after the lock, 6.
  intf().WidgetAdd({InterfaceWidget_Window});
  intf().WidgetAdd({InterfaceWidget_Pause, 2000});
  // Window and pause are the first two widgets, so this one gets 3 and the popup 4. The lock then
  // counts as the fifth, which leaves 6 for the strategy guide; moving any of these lines shifts
  // the later depths.
  intf().WidgetAdd({InterfaceWidget_DialogVideo});
  intf().WidgetAdd({InterfaceWidget_Popup});
  intf().LockAdd();
  intf().WidgetAdd({InterfaceWidget_StrategyGuide});
  Common* c = Common::Get();
  if (!c) {
    eng::Log("menu: no framework to load the screens");
    return;
  }
  c->MenuLoad(param, MenuScreens());
  c->ProjectSet();
}

void RegisterMenuModules(eng::Modules& m) {
  m.Register(kMenuPath, [] { return std::make_unique<Menu>(); });
  m.Register(kIntroPath, [] { return std::make_unique<RmIntro>(); });
  m.Register(kMainMenuPath, [] { return std::make_unique<RmMenu>(); });
  m.Register(kCreditsPath, [] { return std::make_unique<RmCredits>(); });
  m.Register(kExtraPath, [] { return std::make_unique<RmExtra>(); });
  m.Register(kAchievementsPath, [] { return std::make_unique<RmAchievements>(); });
  m.Register(kCollectiblesPath, [] { return std::make_unique<RmCollectibles>(); });
  m.Register(kSequelPath, [] { return std::make_unique<RmSequel>(); });
  m.Register(kMoreGamesPath, [] { return std::make_unique<RmMoreGames>(); });
}

}  // namespace game
