// The looks of the guide, map and menu buttons: each binds its click object,
// is anchored to a screen edge and glows on hover. The map's look can be
// locked by the story, with a padlock over it and no input; the menu's shows
// a backing piece on wide screens.
#pragma once

#include <string>

#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/widget.h"

namespace game {

class HudButtonImpl : public WidgetImpl {
 public:
  HudButtonImpl(const std::string& base, double direction, const HoverLook& hover);

 protected:
  void Init() override;
  const std::string base_;

 private:
  const double direction_;
  const HoverLook& hover_;  // kept for the run
};

class IntButtonGuideImpl : public HudButtonImpl {
 public:
  IntButtonGuideImpl();
};

class IntButtonMapImpl : public HudButtonImpl {
 public:
  IntButtonMapImpl();

  // The last call wins; nothing of it is saved.
  void Lock();
  void UnLock();

  static constexpr double LOCK_ANIM_TIME = 0.5;
};

class IntButtonMenuImpl : public HudButtonImpl {
 public:
  IntButtonMenuImpl();

  void WideScreenUpdate();
};

}  // namespace game
