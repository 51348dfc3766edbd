/*
 * Shared base of the two trophy screens, which differ here in the word that their object names are
 * built from. Open remembers the current room and Exit goes back to it. In a game level
 * HideInterface puts the interface layer away and Close brings it back. FirstView switches on the
 * sparkles of things not seen before, using marks kept in the achievement record.
 */
#include "game/levels/menu/trophy_screen.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/save.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/interface/interface.h"

namespace game {

TrophyScreen::TrophyScreen(const std::string& name, const std::string& word) : eng::Module(name), word_(word) {
  Def("Init", this, &TrophyScreen::Init);
  Def("Open", this, &TrophyScreen::Open);
  Def("Close", this, &TrophyScreen::Close);
  Def("Exit", this, &TrophyScreen::Exit);
  // "Hide" and "Exit" lead to the same method, so a change to Exit affects callers of both.
  Def("Hide", this, &TrophyScreen::Exit);
  Def("ButtonMouseEnter", this, &TrophyScreen::ButtonMouseEnter);
  Def("ButtonMouseLeave", this, &TrophyScreen::ButtonMouseLeave);
}

// An unset menu flag counts as not in the menu, and so as a game level.
bool TrophyScreen::InGameLevel() { return !cmn().is_inmenunow.value_or(false); }

void TrophyScreen::Init() {
  eng::Obj root(name());
  // A game level without the rooms' hub still shows the screen on its level.
  if (eng::Exists("room_hub"))
    root.attach(eng::O("room_hub"));
  else
    root.attach(eng::LevelRoot());
  // The handlers are texts made from the module's name and names registered in the constructor, so
  // renaming one there means changing it here too.
  const std::string self = name();
  eng::O("spr_" + word_ + "_button_main_menu")
      .input(true)
      .on(eng::Ev::Down, self + ".Exit()")
      .on(eng::Ev::Enter, self + ".ButtonMouseEnter('main_menu')")
      .on(eng::Ev::Leave, self + ".ButtonMouseLeave('main_menu')");
  if (CommonImpl* impl = CommonImpl::Get()) {
    auto outline = CommonImpl::ButtonTextOutlineColor();
    impl->SetButtonTextColor(Json::array({"txt_" + word_ + "_button_main_menu"}), std::nullopt, outline[0],
                             CommonImpl::Rgb{outline[1], outline[2], outline[3]});
  }
}

void TrophyScreen::HideInterface() {
  if (!InGameLevel()) return;
  if (Interface* itf = Interface::Get()) {
    itf->InterfaceSetVisible(false, true);
    itf->InterfaceSetInput(false);
  }
}

void TrophyScreen::Open() {
  Common* c = Common::Get();
  current_room_ = c ? c->GetCurrentRoom() : "";
}

// Turns the interface on again in any game level, whether or not HideInterface was called before.
void TrophyScreen::Close() {
  if (InGameLevel())
    if (Interface* itf = Interface::Get()) {
      itf->InterfaceSetVisible(true, true);
      itf->InterfaceSetInput(true);
    }
  SoundTheme(eng::Value(0));
}

void TrophyScreen::Exit() {
  // With no remembered room, as when Open found no Common, it falls back to the extras.
  if (Common* c = Common::Get()) c->GotoRoom(current_room_.empty() ? "rm_extra" : current_room_);
  SoundSfx(eng::Value("reserved/aud_click_menu"));
}

void TrophyScreen::ButtonMouseEnter() {
  SetCursor(CURSOR_HAND);
  ld().Anim.Light("spr_" + word_ + "_button_main_menu_focus", true);
  eng::O("txt_" + word_ + "_button_main_menu").color(1, 1, 1);
}

void TrophyScreen::ButtonMouseLeave() {
  SetCursor(CURSOR_DEFAULT);
  ld().Anim.Light("spr_" + word_ + "_button_main_menu_focus", false);
  auto c = CommonImpl::ButtonTextColorLeave();
  eng::O("txt_" + word_ + "_button_main_menu").color(c[0], c[1], c[2]);
}

// The mark is set on the first showing: that call switches the sparkle on, and the next call finds
// the mark and switches it off. If two entries of one list share a mark, only the first is
// switched on.
void TrophyScreen::FirstView(const std::vector<Sparkle>& sparkles, const std::function<void(const Sparkle&)>& make) {
  Json& done = AchievementKey("done");
  for (const Sparkle& s : sparkles) {
    bool seen = Flag(&done, s.mark);
    if (!seen) {
      done[s.mark] = true;
      if (make && !eng::Exists(s.fx)) make(s);
    }
    // Looked up after `make`, so a sparkle created just now is found; one that still doesn't exist
    // is skipped, though its mark stays set.
    eng::Obj fx(s.fx);
    if (fx.exists()) fx.active(!seen).visible(!seen);
  }
}

}  // namespace game
