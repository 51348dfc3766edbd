/*
 * Shows which achievements the saved record holds as earned and describes the one clicked. PreOpen
 * resets the panel and calls LoadAch, which lights pictures and rebuilds the shared list of lit
 * badges; Open then turns that list into sparkles for the base class. One badge name is the key to
 * everything: the picture, its focus glow, its sparkle and its two strings are all found by adding
 * a prefix or suffix to it.
 */
#include "game/levels/menu/rm_achievements.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/save.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/names.h"

namespace game {

namespace {
constexpr const char* kImages = "obj_achievements_image_root";
constexpr const char* kFxLayer = "obj_achievements_appear_fxs";
constexpr const char* kPanel = "spr_achievements_achievement_back";
// Each name is both a key in the record's flags and the end of a picture's name, so the two must
// stay spelled alike.
constexpr const char* kFlags[] = {"ho_complete_task_3", "ho_complete_task_5", "ho_complete_task_10",
                                  "ho_less_1min",       "ho_more_10min",      "ho_without_hint_all",
                                  "mg_without_skip_all", "morph_all",         "mg_less_1min"};
// A counter name stands for four badges: "ho_without_hint" gives "ho_without_hint_1", "_3", "_5"
// and "_10". With the nine flags that makes 9 + 3 * 4 = 21.
constexpr const char* kCounted[] = {"ho_without_hint", "mg_without_skip", "ho_less_3min"};

std::string Picture(const std::string& badge) { return "spr_achievements_" + badge; }

bool FlagOn(const std::string& name) {
  return Flag(&AchievementKey("flag"), name);
}

// A missing counter reads as 0, which is below the lowest level, 1, and so lights nothing.
double CounterOf(const std::string& name) {
  return Real(&AchievementKey("counter"), name).value_or(0);
}
}  // namespace

// Built once, at the first call, in the same order in which LoadAch walks the badges.
const std::vector<std::string>& RmAchievements::Badges() {
  static const std::vector<std::string> kBadges = [] {
    std::vector<std::string> b(std::begin(kFlags), std::end(kFlags));
    for (const char* c : kCounted)
      for (int level : kLevels) b.push_back(std::string(c) + "_" + std::to_string(level));
    return b;
  }();
  return kBadges;
}

RmAchievements::RmAchievements() : TrophyScreen("rm_achievements", "achievements") {
  Def("PreOpen", this, &RmAchievements::PreOpen);
  Def("Open", this, &RmAchievements::Open);
  Def("LoadAch", this, &RmAchievements::LoadAch);
  Def("ClkAch", this, &RmAchievements::ClkAch);
  Def("AchMouseEnter", this, &RmAchievements::AchMouseEnter);
  Def("AchMouseLeave", this, &RmAchievements::AchMouseLeave);
}

void RmAchievements::PreOpen() {
  eng::Obj layer(kFxLayer);
  for (const eng::Obj& picture : eng::O(kImages).children()) {
    std::vector<eng::Obj> kids = picture.children();
    eng::Obj fx;
    // An "anm_" picture holds its sparkle one level deeper, as the first child of its first child;
    // in the others it is the second child.
    if (StartsWith(picture.name(), "anm_")) {
      if (!kids.empty() && !kids[0].children().empty()) fx = kids[0].children()[0];
    } else if (kids.size() > 1) {
      fx = kids[1];
    }
    // Only a sparkle moves: one moved at an earlier showing left its place.
    if (!fx.exists() || !StartsWith(fx.name(), "fx_") || !layer.exists()) continue;
    fx.pos(picture.x(), picture.y());
    fx.attach(layer);
  }
  // The flag and the panel's scale are reset together: ClkAch grows the panel only while the flag
  // is 0.
  achievements_show = 0;
  eng::O(kPanel).scale(0);
  HideInterface();
  LoadAch();
  SoundTheme(eng::Value("aud_achieve_mus"), eng::Value(true));
  SoundEnv(eng::Value("aud_oldcastle_env"));
}

// The list is emptied first, so a second showing does not enter a badge twice.
void RmAchievements::LoadAch() {
  first_list_.clear();
  for (const char* f : kFlags) {
    bool lit = FlagOn(f);
    eng::O(Picture(f)).alpha(lit ? 1 : 0);
    if (lit) first_list_.push_back(f);
  }
  for (const char* c : kCounted) {
    const double reached = CounterOf(c);
    for (int level : kLevels) {
      const std::string badge = std::string(c) + "_" + std::to_string(level);
      eng::O(Picture(badge)).alpha(0);
      // Lower levels stay lit when a higher one is reached: a counter of 5 lights levels 1, 3 and
      // 5 but not 10.
      if (reached >= level) {
        eng::O(Picture(badge)).alpha(1);
        first_list_.push_back(badge);
      }
    }
  }
}

void RmAchievements::Open() {
  SoundTheme(eng::Value("aud_ho_mus"), eng::Value(true));
  TrophyScreen::Open();
  std::vector<Sparkle> sparkles;
  // The list holds every lit badge, not just the new ones. The bare badge name serves as the mark,
  // and the prefixed one names the effect object.
  for (const std::string& b : first_list_) sparkles.push_back({b, "fx_achievements_" + b});
  FirstView(sparkles);
}

// A badge that is not lit tells its name and description all the same.
void RmAchievements::ClkAch(const std::string& badge) {
  // Only the first click after PreOpen grows the panel; later clicks just change its texts.
  if (achievements_show == 0) {
    achievements_show = 1;
    eng::O(kPanel).animate("scale", {{0, 0, {0, 0}}, {0.5, 0, {1, 1}}});
  }
  const std::string id = "str_achievement_" + badge;
  eng::O("txt_achievements_name").text(id);
  eng::Obj description("txt_achievements_description");
  const Json& trash = AchievementKey("morphtrash");
  int found = 0;
  // An entry that is not a boolean counts as not found.
  for (const Json& e : trash)
    if (Boolean(e).value_or(false)) ++found;
  // Until every object is found, this badge tells the progress instead of its description: 3 true
  // entries of 12 fill in "3" and "12".
  if (badge == "morph_all" && found < static_cast<int>(trash.size())) {
    description.text("str_achievement_morphtrash");
    description.param(0, std::to_string(found)).param(1, std::to_string(trash.size()));
  } else {
    description.text(id + "_description");
    // Empties both values, which an earlier click on "morph_all" may have filled with counts.
    description.param(0, "").param(1, "");
  }
  SoundSfx(eng::Value("reserved/aud_click_menu"));
}

void RmAchievements::AchMouseEnter(const std::string& badge) {
  SetCursor(CURSOR_HAND);
  ld().Anim.Light(Picture(badge) + "_focus", true);
}

void RmAchievements::AchMouseLeave(const std::string& badge) {
  SetCursor(CURSOR_DEFAULT);
  ld().Anim.Light(Picture(badge) + "_focus", false);
}

}  // namespace game
