/*
 * Drives one engine through a test: it registers the modules, boots, switches levels, clicks and
 * reads the trace back. Registration comes before each boot, so the quit path repeats it on the
 * new engine before opening the menu.
 */
#include "tests/support/game_env.h"

#include "engine/api.h"
#include "engine/input.h"
#include "engine/textcall.h"
#include "game/register.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/support/relaunch.h"

namespace qvtest {

GameEnv::GameEnv(eng::EngineOptions opt, bool profile, const std::vector<std::string>& leave_out)
    : leave_out_(leave_out), e_(std::move(opt)) {
  Register();
  if (profile) {
    e_->profiles().Add("Tester");
    e_->profiles().Select("Tester");
  }
}

void GameEnv::Register() {
  game::RegisterModules(e_->modules());
  fx::Register(e_->modules(), leave_out_);
}

std::string GameEnv::QuitAndRestart() {
  QuitToMenu();
  return PlaySavedChapter(*e_);
}

void GameEnv::QuitToMenu() {
  e_->Close();
  // The menu the player comes back through is the game's own.
  for (const char* unit : {"menu", "rm_intro", "rm_menu"}) leave_out_.push_back(unit);
  // Register reads the leave-out list, so the names are added before it runs, and it runs again
  // because the new engine has none of the old one's registrations.
  e_.Restart();
  Register();
  OpenMenu(*e_);
}

void GameEnv::Start(const eng::Value& level, const eng::Value& param) {
  eng::TextCall call{false, "common", "Start", {}};
  // The arguments go by position: a param given without a level becomes the first one.
  if (!level.is_nil()) call.args.push_back(level);
  if (!param.is_nil()) call.args.push_back(param);
  e_->Boot(game::kCommonPath, call);
}

void GameEnv::StartLevel(const eng::Value& param) {
  Start();
  Settle();
  game::Common::Get()->LevelSwitch("level", param);
  Settle();
}

std::vector<std::string> GameEnv::TraceSince(size_t& mark) const {
  const auto& lines = const_cast<eng::Engine&>(e_.get()).trace().lines();
  // A mark past the end gives no lines: with a mark of 40 and 12 lines, the result is empty and
  // the mark becomes 12.
  std::vector<std::string> out(lines.begin() + static_cast<long>(std::min(mark, lines.size())), lines.end());
  mark = lines.size();
  return out;
}

std::vector<std::string> GameEnv::FixtureLines() const {
  std::vector<std::string> out;
  // The prefix is nine characters long, so "fixture: open" gives "open".
  for (const auto& l : const_cast<eng::Engine&>(e_.get()).trace().lines())
    if (l.rfind("fixture: ", 0) == 0) out.push_back(l.substr(9));
  return out;
}

eng::Json& GameEnv::save() { return game::Save(); }

std::string GameEnv::Click(const std::string& name) {
  eng::Point2 at = eng::O(name).world();
  // The press may delete what it hit (a zone's begin handler): its name is
  // taken from the hover first.
  e_->input().MoveTo(at);
  const eng::Object* under = e_->input().hovered();
  std::string taken = under ? under->name : "";
  e_->input().Down(at);
  e_->input().Up(at);
  return taken;
}

}  // namespace qvtest
