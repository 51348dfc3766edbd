// The level-design library on the `ld` hub: the sub-tables `Math`,
// `Collision`, `Anim`, `Table`, `Pool`, `Clock` and `Debag`. Places,
// mini-games and widgets reach them as `ld().Math.AngGip(...)` and so on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/value.h"

namespace game {

using Callback = std::function<void()>;

// A point record {pos_x, pos_y}: what the collision tests give and what
// the position tweens take.
struct PosXY {
  double pos_x = 0, pos_y = 0;
  bool operator==(const PosXY&) const = default;
};

struct LdMath {
  // A whole number from 1 to max; position i drawn with weight chances[i-1]
  // (1 where missing). Weights summing to 0 answer 1, traced.
  int CustomRandom(int max, const std::vector<int>& chances = {}) const;
  int CustomRandom(int max, const eng::Value& chances) const;
  // The bounds are swapped when given the wrong way round.
  double Clamp(double value, double min, double max) const;
  // Ends included; falling limits are never met. Wrong types: trace, false.
  bool InBorders(const eng::Value& value, const eng::Value& limits) const;
  bool InBorders(double value, double lo, double hi) const { return lo <= value && value <= hi; }
  // n evenly spaced angles cut to three decimals; nothing unless n is whole.
  std::optional<std::vector<double>> RotTable(const eng::Value& n) const;
  double AngNorm(double ang) const;
  double AngCloser(double a_beg, double a_end) const;
  // Screen direction (right is 2π, up π/2) and length.
  std::pair<double, double> AngGip(double x1, double y1, double x2, double y2,
                                   std::optional<double> len = {}) const;
  double Len(double x1, double y1, double x2 = 0, double y2 = 0) const;
};

struct LdCollision {
  std::optional<PosXY> LineWithLine(double l1x1, double l1y1, double l1x2, double l1y2, double l2x1, double l2y1,
                                    double l2x2, double l2y2, bool in_line = false) const;
  // The foot of the perpendicular, probed 1000 px to each side of the dot.
  std::optional<PosXY> NormalFromDotToLine(double dot_x, double dot_y, double x1, double y1, double x2, double y2,
                                           bool in_line = false) const;
};

// Tables are the JSON trees of the scripting layer: lists are arrays
// (position 1 is element 0), keyed tables objects.
struct TableEqualsResult {
  bool equal = false;
  int same = 0;
  int compared = 0;
  bool counted = false;  // false: the comparison failed before counting
};

struct LdTable {
  eng::Json Copy(const eng::Json& t) const { return t; }
  TableEqualsResult Equals(const eng::Json& t1, const eng::Json& t2) const;
  // With key_return, the key where val lies (a position from 1, or a
  // name), 0 when absent.
  eng::Value Contains(const eng::Json& test, const eng::Json& val, bool key_return = false) const;
  eng::Json Shuffle(const eng::Json& tab) const;
  double Sum(const eng::Json& t) const;
  int ValuesCount(const eng::Json& t) const;
  void Reverse(eng::Json& list) const;
};

// One pool of reusable scene objects.
class LdPools;
class LdPool : public std::enable_shared_from_this<LdPool> {
 public:
  LdPool(LdPools& owner, std::string name);
  void obj_new(const std::string& name, const std::string& obj_type, const std::string& obj_owner,
               const eng::Json& obj_set = eng::Json::object());
  void obj_prepare(const std::string& name, int prepare_count);
  // The object's name; "" when the pool is destroyed or the rule missing.
  std::string obj_get(const std::string& name, std::optional<double> return_to_pool_time = {});
  void obj_put(const std::string& obj, std::optional<double> return_to_pool_time = {});
  void destroy();

  const std::string& name() const { return name_; }
  std::string root() const { return "obj_common_impl_pool_root_" + name_; }
  bool destroyed() const { return destroyed_; }
  const std::map<std::string, std::string>& owner_pool_by_obj() const { return by_obj_; }
  // The free objects of a rule, the next one out last.
  std::vector<std::string> pooled(const std::string& rule) const;

 private:
  friend class LdPools;
  struct Rule {
    std::string name, obj_type, obj_owner;
    eng::Json obj_set;
    int created_count = 0;
    std::vector<std::string> pooled;
  };
  void PutNow(const std::string& obj);
  void Kill();
  LdPools& pools_;
  std::string name_;
  bool destroyed_ = false;
  std::map<std::string, Rule> objs_;
  std::map<std::string, std::string> by_obj_;
};

class LdPools {
 public:
  // A new pool, or nothing (traced) when one of that name is registered.
  LdPool* New(const std::string& pool_name);
  void Destroy(const std::string& pool_name);
  LdPool* Find(const std::string& pool_name);

 private:
  friend class LdPool;
  std::map<std::string, std::shared_ptr<LdPool>> pools_;
  // Destroyed pools stay alive for objects that come back later.
  std::vector<std::shared_ptr<LdPool>> gone_;
};

struct LdClock {
  void Start(const std::string& name = "");
  void Show() const;
  void Stop();
  void Restart();

 private:
  std::string name_;
  double start_ = 0;
};

struct LdDebag {
  void Line(const std::string& name, double x1, double y1, double x2, double y2, double t = 1, double r = 1,
            double g = 1, double b = 1) const;
  void Dot(const std::string& name, double x, double y, double t = 1, double r = 1, double g = 1, double b = 1) const;
  void Text(const std::string& name, double x, double y, const std::string& text, double t = 1, double r = 1,
            double g = 1, double b = 1) const;
};

// --- tween parameters: the caller's struct comes back with the defaults ---

struct FlyParams {
  std::optional<double> pos_x, pos_y;
  std::optional<double> speed, speed_pow, pause;
  std::optional<int> interpolation, interpolation_x, interpolation_y;
  bool interpolation_rnd = false;
  std::optional<double> t;
  Callback func_end;
};

struct AngNormParams {
  std::optional<double> speed, speed_pow, t;
  std::optional<int> interpolation;
};

struct LevitationRecord {
  double t_min = 0, t_max = 0, delta_min = 0, delta_max = 0;
};
// Channel name to record; "scale" stands for both scales. Insertion order.
using LevitationConfig = std::vector<std::pair<std::string, LevitationRecord>>;
const LevitationConfig& DefaultLevitation();

struct DropParams {
  std::optional<double> v_x, v_y, v_a, g;  // never written back
  std::optional<double> y_max, y_min, scale, pause;
  std::optional<bool> reverse;
  Callback func_end;
};

struct ScaleWaveParams {
  std::optional<double> t_anim, t_step, t_half;
  std::optional<int> interpolation_beg, interpolation_end;
  std::optional<double> scale_x_end, scale_y_end;  // per object when unset
  std::optional<std::string> sound;
};

struct VortexSettings {
  std::optional<double> animTime, Rot, R;
  std::optional<int> P;
  std::optional<double> start_scale, end_scale;
  std::optional<std::string> res;
  std::optional<bool> expand, straight;
  std::optional<std::string> parent;
  std::optional<double> animEnd, ang0;
  std::optional<std::string> galactic_root;
  std::optional<double> galactic_Rot, galactic_dir, galactic_scaleend, galactic_animtime;
};

class LdAnim {
 public:
  // (baked, alphed, val, time) or (baked, val, time).
  void BakedSwitch(const eng::Args& args);
  // Targets by property name: "alpha", "angle", "pos_x", "pos_y",
  // "scale_x", "scale_y", "z", "color_r" ... and the flags "input",
  // "visible", "active", "rect_init", "crop_init", "drag", "real_drag".
  using Targets = std::vector<std::pair<std::string, double>>;
  void Set(const std::string& obj, const Targets& arr);
  void Set(const std::string& obj, const Targets& arr, double time, std::optional<double> spiral = {});
  void Set(const std::string& obj, const Targets& arr, const eng::KeyList& relative);
  std::vector<eng::KeyList> Liquid(double time, int count, double minValue = 0, double maxValue = 1,
                                   double percentOverlay = 0, bool oneWay = false,
                                   std::optional<double> smoothPercent = {},
                                   std::optional<double> smoothTime = {}) const;
  eng::KeyList Spiral(eng::Point2 p0, eng::Point2 p1, double Rot = 1, double T = 1, int N = 20) const;
  void SwitchByAlpha(const std::string& obj1, const std::string& obj2, double time = 0.5, bool linear = false);
  // Answers the full-range time.
  double Light(const std::string& obj, bool on, std::optional<double> alp_max = {}, std::optional<double> time = {},
               Callback func_end = {});
  double Scale(const std::string& obj, double scale, Callback func_end = {}, std::optional<double> t = {},
               int interpolation = 2);
  double ScaleX(const std::string& obj, double scale, Callback func_end = {}, std::optional<double> t = {},
                int interpolation = 2);
  double ScaleY(const std::string& obj, double scale, Callback func_end = {}, std::optional<double> t = {},
                int interpolation = 2);
  double ScaleXY(const std::string& obj, double scale_x, double scale_y, Callback func_end = {},
                 std::optional<double> t = {}, int interpolation = 2);
  double Fly(const std::string& obj, FlyParams& params);
  double AngNorm(const std::string& obj, double ang_end, Callback func_end, AngNormParams& params);
  double AngNorm(const std::string& obj, double ang_end, Callback func_end = {});
  void ObjLevitationStart(const std::string& obj, const LevitationConfig& config = DefaultLevitation());
  bool ObjLevitationStop(const std::string& obj);
  void ObjLevitation(const std::string& obj, const std::string& channel, const LevitationRecord& rec,
                     bool random_step);
  // bbt_need: a black-bar text id (a text) or a function.
  void Need(const std::string& anim_obj, const std::string& anim_func, const eng::Value& bbt_need);
  void PlayCheck(const std::string& anim_obj, const std::string& anim_func, const std::string& sfx = "");
  void PlayFromStatic(const std::string& obj, const std::string& anmfunc_play, const std::string& anmfunc_after,
                      Callback func_after = {}, bool donotlock = false);
  void ReTag(const std::string& anim);

  // Group, wave and path tweens.
  void ObjDrop(const std::string& obj, DropParams& params);
  void ObjsDrop(const std::vector<std::string>& objs, Callback func_end, double t_step_wait, DropParams& params);
  void ObjsDropWave(const std::vector<std::string>& objs, double wave_x, double wave_y, Callback func_end,
                    double wave_speed, DropParams& params);
  void ObjsLight(const std::vector<std::string>& objs, bool on, Callback func_end, double t_step_wait = 0,
                 std::optional<double> alp_max = {}, std::optional<double> time = {});
  std::optional<double> ObjsLightWave(const std::vector<std::string>& objs, bool on, double wave_x, double wave_y,
                                      Callback func_end, std::optional<double> alp_max = {},
                                      std::optional<double> time = {}, double wave_speed = 1000);
  double ScaleWave(const std::vector<std::string>& objs, double scale, Callback func_end, ScaleWaveParams& params);
  // obj: an object name, or a point [x, y].
  void Vortex(const eng::Value& obj, VortexSettings& settings, Callback func_end = {});
  void ObjPath(const std::string& obj, const std::vector<eng::Point2>& path, double speed, Callback func_end = {});

  // The remembered levitation of an object (the last one started).
  const LevitationConfig* Levitation(const std::string& obj) const;

 private:
  void PathStep(const std::string& obj, std::vector<eng::Point2> path, size_t i, double speed, Callback func_end);
  std::map<std::string, LevitationConfig> levitation_;
};

// Object-tree copying: rows and grids of numbered copies of a designed cell.
void CopyStruct(const eng::Value& fromname, const eng::Value& count, const eng::Value& pos_step = {});

}  // namespace game
