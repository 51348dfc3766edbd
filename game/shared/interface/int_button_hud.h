// The heads-up buttons that report their click with an empty payload: the
// guide, the map and the menu (and, shown for mini-games, the info and reset
// buttons). The framework core routes their click messages.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class HudButton : public WidgetCore {
 public:
  // `analytics` is the phone analytics code a press reports first, 0 for none.
  HudButton(std::string name, std::string word, std::string click_event, int analytics = 0);

  void MouseDown();

 protected:
  void Init(const eng::Value& z) override;

 private:
  const std::string word_;
  const std::string click_event_;
  const int analytics_;
};

class IntButtonGuide : public HudButton {
 public:
  IntButtonGuide();
};

class IntButtonMap : public HudButton {
 public:
  IntButtonMap();
};

class IntButtonMenu : public HudButton {
 public:
  IntButtonMenu();
};

}  // namespace game
