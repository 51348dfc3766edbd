// The hint pointer: particle trails that spiral in onto a scene object and
// light a ring there, or a glow on an inventory item; and the table of the
// hints that run.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/value.h"

namespace game {

class CommonImpl;

// The pointer's settings (`for_hint`).
struct ForHint {
  std::string res = "assets/interface/resources/fx/hint/fx_hint01";
  std::string res_center = "assets/interface/resources/fx/hint/fx_hint_ring";
  std::string res_inv = "assets/interface/resources/fx/hint/fx_hint_inventory";
  double big_R = 500;
  double small_R = 40;
  int partsys_count = 6;
  double time_fly = 1.0;
  double time_circle = 3.0;
  double circle_cnt = 0.5;
  double tme_show = 0.4;
  double tme_hide = 0.4;
  // The holder of the pointer started last; "" for none.
  std::string target;
};

class HintPointer {
 public:
  explicit HintPointer(CommonImpl& impl) : impl_(impl) {}

  void Reset();
  // `deploy` puts a scene pointer on the compound-item view's layer. True
  // when a pointer shows at the target (one that already ran included).
  bool HintShowAnim(const std::string& target, bool deploy);
  void DeleteHintFx();
  void DeleteZzHintFx(const std::string& zz);
  void CreateCenterPartSys(const std::string& target, const std::string& holder);
  void HintShowAnimEnd(const std::string& target, const std::string& layer);
  void HintHideInventoryEnd(const std::string& target);
  // For i = 1..count: the point at (360 / count) * (i + shift) degrees.
  static std::vector<eng::Point2> GetCircleCoord(int count, double radius = 70, double shift = 0);

  ForHint for_hint;
  // Targets and layers with a running pointer, and `dialog`.
  eng::Json show_hint = eng::Json::object();

 private:
  void CreateHintObj(const std::string& target, const std::string& layer);
  void CreateSinglePartySys(const std::string& target, const std::string& holder, int i, eng::Point2 from,
                            eng::Point2 to);
  void CreateInvHintPartSys(const std::string& target, const std::string& layer);
  void RemoveStale(const std::string& target);

  CommonImpl& impl_;
  bool sound_played_ = false;
};

// An inventory item or the companion helper: these get the glow.
bool IsInventoryTarget(const std::string& target);

}  // namespace game
