// The zoom-in layer `subroom`: one close-up at a time over the shown place.
#pragma once

#include <set>
#include <string>

#include "engine/module.h"
#include "engine/scene.h"

namespace game {

inline constexpr const char* kSubroomPath = "assets/shared/mod_subroom";
inline constexpr const char* kSubroomImplPath = "assets/levels/common/mod_subroom_impl";

// The table of one zoom-in, registered under its name; its room fills the
// operations PreOpen, Open, PreClose, Close (and SmartScreenShotStep).
class SubroomTable : public eng::Module {
 public:
  explicit SubroomTable(std::string name) : eng::Module(std::move(name)) {}
};

class Subroom : public eng::Module {
 public:
  Subroom();
  static Subroom* Get();

  void Init();
  // Creates the empty table of a zoom-in, replacing one of an earlier level
  // load; a second definition in the same load gives the table it made, so
  // that nothing set there is lost.
  SubroomTable* Define(const std::string& name);
  // Opens when no zoom-in is open or closing; gives whether it did.
  bool Open(const std::string& name, eng::Point2 start, eng::Point2 end);
  void Close();
  void EventAnimEnd(const std::string& event_id);
  // Whether an opening request for this zoom-in would be taken now.
  bool CanOpen(const std::string& name) const;
  const std::string& open_zoom() const { return zz_; }

  bool open_anim = false;
  bool close_anim = false;

 private:
  static void Lifecycle(const std::string& op, const std::string& zz);
  std::string zz_;
  eng::Point2 start_, end_;
  std::set<std::string> defined_;  // in this level load
};

class SubroomImpl : public eng::Module {
 public:
  SubroomImpl();
  static SubroomImpl* Get();

  void Init();
  void Show(const std::string& event_id, const std::string& zz, eng::Point2 start, eng::Point2 end);
  void Hide(const std::string& event_id, const std::string& zz, eng::Point2 start, eng::Point2 end);

  std::string BLACK = "spr_subroom_black_screen";
  double BLACK_ALP = 0.8;
  double SHOW_TIME = 0.5;
  double HIDE_TIME = 0.5;
  bool IsAnim = false;
};

}  // namespace game
