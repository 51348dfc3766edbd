/*
 * Holds the place names of the two stories and makes substitute modules for places listed in a
 * small table. That table drives both the registration and the IsStandIn test, so one row changes
 * both together.
 */
#include "game/levels/common/story_places.h"

#include <memory>

#include "engine/api.h"
#include "engine/module.h"
#include "game/shared/common/names.h"

namespace game {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<std::string>& MainPlaces() {
  static const std::vector<std::string> places = {
      "rm_entrypoint", "rm_cave",          "ho_secrets",       "rm_square",      "mg_gatemg",
      "rm_gateway",    "rm_lake",          "ho_guardroom",     "rm_darkstreet",  "mg_creatures",
      "rm_neartower",  "ho_den",           "ho_shine",         "mg_totower",     "rm_tower",
      "mg_spherevisions", "rm_forestglade", "ho_gryphonho",    "rm_nearhome",    "rm_home",
      "mg_aboutbook",  "rm_atchapel",      "ho_reaperho",      "rm_chapel",      "rm_grievingangel",
      "ho_treasuryho", "mg_sorcery",       "rm_oldcastle",     "ho_mirrorho",    "rm_nearcastle",
      "rm_throneroom", "ho_regaleho",      "rm_hall",          "mg_blazon",      "rm_cabinet",
      "ho_floormosaic", "mg_subwater",     "rm_balcony",       "mg_shieldmg",
  };
  return places;
}

// Every name here ends in "ext", which keeps it distinct from all the main story's names.
const std::vector<std::string>& BonusPlaces() {
  static const std::vector<std::string> places = {
      "rm_entrypointext", "mg_stormext",      "rm_towngatesext", "rm_squareext",   "rm_gatewayext",
      "ho_onstoneext",    "rm_lakeext",       "rm_firstfloorext", "ho_magicskullsext", "mg_magicext",
      "rm_relicshallext", "mg_detailsext",    "rm_ruinesext",    "rm_nearfountext", "ho_onpanelhoext",
      "rm_fountext",      "mg_duelext",
  };
  return places;
}

namespace {

struct StandIn {
  const char* level;
  const char* place;
};

// A place leaves this list when its own module is registered.
const StandIn kStandIns[] = {
    {"level", "rm_cabinet"},
};

// Without a scene file of its own, the place makes its root where the level
// load hangs a scene's root: under the rooms' hub.
class StandInPlace : public eng::Module {
 public:
  explicit StandInPlace(const std::string& name) : eng::Module(name) {
    Def("Init", [this](const eng::Args&) -> eng::Value {
      // An existing object of that name is kept, so a repeated Init adds no second root.
      // `this->name()` is needed because plain `name` is the constructor's parameter.
      if (!eng::Exists(this->name()))
        eng::Create(eng::Kind::Node, this->name(), eng::Exists("room_hub") ? eng::O("room_hub") : eng::Obj());
      return {};
    });
  }
};

}  // namespace

// Compares the whole name and ignores the row's level.
bool IsStandIn(const std::string& place) {
  for (const StandIn& s : kStandIns)
    if (place == s.place) return true;
  return false;
}

void RegisterStandInPlaces(eng::Modules& m) {
  for (const StandIn& s : kStandIns) {
    std::string place = s.place;
    // For the rm_cabinet row the path starts "assets/levels/level/rm_cabinet/mod_". The factory
    // captures its own copy of the name, as the loop's string ends with each pass.
    m.Register(std::string("assets/levels/") + s.level + "/" + place + "/mod_" + ShortName(place),
               [place] { return std::make_unique<StandInPlace>(place); });
  }
}

}  // namespace game
