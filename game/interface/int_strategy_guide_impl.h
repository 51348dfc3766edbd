// The strategy guide's game half: the page layouts by picture count, the
// binding and hover looks of every control, and the fades.
#pragma once

#include <array>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

struct GuideLayout {
  double width;                                  // the text's wrap width
  std::vector<std::array<double, 2>> slots;      // picture positions, slot order
};

class IntStrategyGuideImpl : public WidgetImpl {
 public:
  IntStrategyGuideImpl();

  static constexpr double kFadeTime = 0.6;
  // By picture count, 0 to 6: one column up to three, two from four on.
  static const std::vector<GuideLayout>& PAGE_CONTENT_DATA();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void PageShowAnim(const std::string& obj, const std::string& id);
  void PageHideAnim(const std::string& obj, const std::string& id);

 protected:
  void Init() override;

 private:
  void Fade(double from, double to, const std::string& id, bool closing);
};

}  // namespace game
