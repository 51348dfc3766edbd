// The look of the cut-scene frame: the bars slide in and out with the
// fade, the skip label and the subtitle fade on their own.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogVideoImpl : public WidgetImpl {
 public:
  IntDialogVideoImpl();

  static constexpr double SHOW_TIME = 0.6;
  static constexpr double SUBTITLE_TIME = 0.3;
  static constexpr double SKIP_SHOW_TIME = 0.3;
  static constexpr double SKIP_X = 465;
  static constexpr double TOP_HIDDEN = -400, TOP_SHOWN = -368;
  static constexpr double BOT_HIDDEN = 400, BOT_SHOWN = 369;

 protected:
  void Init() override;
};

}  // namespace game
