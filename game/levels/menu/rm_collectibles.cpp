/*
 * Shows the miniatures found so far and moves one shared caption to whichever is hovered. PreOpen
 * calls Load, which reads the record and lists the found numbers; Open, which must come after it,
 * makes a sparkle entry for each of them. Hover handlers receive an object name, and the
 * miniature's number is cut out of that name to choose the caption and its place.
 */
#include "game/levels/menu/rm_collectibles.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/save.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {
constexpr const char* kTemplate = "fx_rm_collectibles_col";
constexpr const char* kPopup = "grd_collectibles_popup";
constexpr const char* kPopupText = "txt_collectibles_popup";
constexpr size_t kMiniatures = 14;

std::string Picture(int n) { return "spr_collectibles_mouse_" + std::to_string(n); }
}  // namespace

RmCollectibles::RmCollectibles() : TrophyScreen("rm_collectibles", "collectibles") {
  Def("PreOpen", this, &RmCollectibles::PreOpen);
  Def("Open", this, &RmCollectibles::Open);
  Def("Load", this, &RmCollectibles::Load);
  Def("CollMouseEnter", this, &RmCollectibles::CollMouseEnter);
  Def("CollMouseLeave", this, &RmCollectibles::CollMouseLeave);
  // A found miniature answers its hover only.
  Def("CollMouseClick", [](const eng::Args&) -> eng::Value { return {}; });
  Def("PopupShow", this, &RmCollectibles::PopupShow);
  Def("PopupHide", [](const eng::Args&) -> eng::Value { return {}; });
}

void RmCollectibles::PreOpen() {
  HideInterface();
  Load();
  SoundTheme(eng::Value("aud_achieve_mus"), eng::Value(true));
}

// The record counts from 0 and the pictures from 1, so entry 0 belongs to miniature 1. The list is
// rebuilt at each call and holds every found miniature, new or not.
void RmCollectibles::Load() {
  first_list_.clear();
  const Json& found = AchievementKey("miniature");
  // An older record may hold more entries than there are miniatures.
  for (size_t i = 0; i < found.size() && i < kMiniatures; ++i) {
    const int n = static_cast<int>(i + 1);
    const bool on = Boolean(found[i]).value_or(false);
    eng::Obj picture(Picture(n)), glow(Picture(n) + "_focus");
    // The glow starts transparent though it is made visible for a found miniature, so that nothing
    // glows before the first hover.
    glow.alpha(0);
    picture.input(on).visible(on);
    glow.visible(on);
    if (on) first_list_.push_back(n);
  }
}

void RmCollectibles::Open() {
  SoundTheme(eng::Value("aud_ho_mus"), eng::Value(true));
  SoundEnv(eng::Value("aud_cabinet_env"));
  TrophyScreen::Open();
  std::vector<Sparkle> sparkles;
  for (int n : first_list_) sparkles.push_back({"coll" + std::to_string(n), kTemplate + ("_" + std::to_string(n))});
  FirstView(sparkles, [](const Sparkle& s) {
    // The number is read back from the mark by dropping the four letters "coll": "coll12" gives
    // 12. The effect object is copied from the template here, so the scene needs only the one
    // template.
    const std::string picture = Picture(std::stoi(s.mark.substr(4)));
    if (CommonImpl* impl = CommonImpl::Get()) impl->CopyObj(kTemplate, s.fx, "partsys", picture);
  });
}

// The number is the fourth word of the object's name, as in "spr_collectibles_mouse_7". A name
// with fewer words, or a fourth word that is no number, gives 0, which the callers take as no
// miniature.
int RmCollectibles::NumberOf(const std::string& obj) {
  std::vector<std::string> words = CommonImpl::StringDivide(obj);
  if (words.size() < 4) return 0;
  return eng::Value(words[3]).integer(0);
}

void RmCollectibles::CollMouseEnter(const std::string& obj) {
  const int n = NumberOf(obj);
  if (n < 1 || n > static_cast<int>(kMiniatures)) {
    eng::Log("rm_collectibles: no miniature " + obj);
    return;
  }
  PopupShow(obj, "str_collectibles_" + std::to_string(n));
  ld().Anim.Light(obj + "_focus", true);
}

// The caption stays where it is until the next miniature is hovered.
void RmCollectibles::CollMouseLeave(const std::string& obj) { ld().Anim.Light(obj + "_focus", false); }

// Also registered under its own name, so it checks the number itself and does not count on
// CollMouseEnter having done so.
void RmCollectibles::PopupShow(const std::string& obj, const std::string& caption) {
  const int n = NumberOf(obj);
  if (n < 1) return;
  // Miniature 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, so the caption stands at x = 164 + 230 =
  // 394 and y = 240 + 225 = 465.
  const int col = (n - 1) % 4, row = (n - 1) / 4;
  eng::O(kPopup).pos(kPopupX + kPopupStepX * col, kPopupY + kPopupStepY * row);
  eng::Obj text(kPopupText);
  text.text(caption);
  if (Interface* itf = Interface::Get()) {
    FrameGridParams grid;
    // The frame is fitted to the text, so the caption must be set before it is measured: a text of
    // 200 by 30 gets a grid of 250 by 50.
    grid.grid_w = text.w() + 50;
    grid.grid_h = text.h() + 20;
    grid.corner_w = 38;
    grid.corner_h = 32;
    itf->FrameGridSet("collectibles_popup", grid);
  }
}

}  // namespace game
