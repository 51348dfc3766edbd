#include "tests/sweeps/sweep.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/api.h"
#include "engine/input.h"
#include "game/levels/common/room_kit.h"
#include "game/register.h"
#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace sweep {

namespace {

// No lock the game takes lasts this long while the bot plays on; a longer one
// is held by nothing that will end it.
constexpr double kLockedTooLong = 60;

bool IsPlace(const std::string& p) {
  for (const char* pre : {"rm_", "mg_", "ho_"})
    if (p.rfind(pre, 0) == 0) return p != "rm_menu" && p != "rm_intro";
  return false;
}

// The story events done in the record's current progress type.
std::vector<std::string> DoneNow() {
  std::vector<std::string> out;
  const std::string type = game::CurrentProgress();
  const eng::Json* prg = game::Find(game::SaveView(), {"progress", type});
  if (!prg || !prg->is_object()) return out;
  for (const std::string& ev : game::G().progress_names)
    if (game::Num(game::Find(*prg, {ev}), "done") == 1) out.push_back(type + "/" + ev);
  return out;
}

}  // namespace

Game::Game(Config c) : cfg_(std::move(c)) {}

Game::~Game() {
  game::BotTestSeams() = {};
  player_.reset();
  watch_.reset();
  e_.reset();
}

void Game::NewEngine() {
  traced_ = 0;
  player_.reset();
  watch_.reset();
  e_.reset();
  eng::EngineOptions opt = qvtest::Options(dir_.path());
  // The shipped game alone: no fixture assets in front of it.
  opt.asset_roots.erase(opt.asset_roots.begin());
  opt.screen_w = static_cast<int>(cfg_.width);
  opt.seed = cfg_.seed;
  opt.platform.name = cfg_.platform;
  opt.platform.debug = true;
  opt.config_set = {{"bot.auto_bonus", "true"}};
  // The hint's way leads to the list's next: in another order it would take
  // the player away from the event chosen.
  if (cfg_.order) opt.config_set.push_back({"bot.hint_on_step", "false"});
  e_ = std::make_unique<eng::Engine>(opt);
  game::RegisterModules(e_->modules());
  watch_ = std::make_unique<qvtest::Watch>(*e_);
  Hook();
}

void Game::Hook() {
  game::BotTestSeams().acted = [this](const std::string& what) {
    const Press p{e_->runtime().now(), what, qvtest::Where()};
    const eng::Object* at = what == "press" ? e_->scene().HitTest(e_->input().cursor()) : nullptr;
    Log("bot " + what + (at ? " on " + at->name.str() : ""));
    ++presses_;
    if (armed_ && !moment_at_ && (!armed_when_ || armed_when_(p))) moment_at_ = p.at + *armed_;
  };
  if (cfg_.oracle != "player") return;
  player_ = std::make_unique<Player>(*e_, [this](const std::string& line) { Log(line); });
  game::BotTestSeams().player = [this](const std::string& act, const std::string& what) {
    return player_ && player_->Act(act, what);
  };
  game::BotTestSeams().by_name = [this](const std::string& call) {
    if (!by_name_.empty()) return;
    by_name_ = call;
    if (player_ && !player_->declined().empty()) by_name_ += " (" + player_->declined() + ")";
  };
}

void Game::Log(const std::string& line) {
  char t[32];
  std::snprintf(t, sizeof t, "%9.2f ", e_ ? e_->runtime().now() : 0.0);
  recent_.push_back(t + qvtest::Where() + ": " + line);
  if (recent_.size() > 30) recent_.pop_front();
  if (cfg_.verbose) std::printf("%s\n", recent_.back().c_str());
}

std::string Game::Recent() const {
  std::string out;
  for (const std::string& s : recent_) out += "\n    " + s;
  return out;
}

std::string Game::Report(const std::string& why) {
  fault_ = why + " " + (watch_ ? watch_->Describe() : std::string()) + "\n  last event: " +
           (last_event_.empty() ? "(none)" : last_event_) + "\n  last steps:" + Recent();
  // The trace's last lines: the bot's reasons and the game's refusals.
  if (e_) {
    const auto& lines = e_->trace().lines();
    fault_ += "\n  the trace's last lines:";
    for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
      fault_ += "\n    " + lines[i].substr(0, 240);
  }
  return fault_;
}

std::string Game::Type() const { return game::CurrentProgress(); }

bool Game::PressIfReached(const std::string& name) {
  eng::Object* o = e_->scene().Find(name);
  eng::Point2 at;
  const double w = e_->display().app_w;
  if (!o || !e_->scene().ReachPoint(*o, {(1024 - w) / 2, 0, w, 768}, at)) return false;
  Log("press " + name);
  e_->input().MoveTo(at);
  e_->input().Down(at);
  e_->input().Up(at);
  e_->Settle(5);
  return true;
}

std::string Game::Begin(const std::string& chapter) {
  if (cfg_.oracle == "player") {
    // The bonus chapter is offered once the story is won: a player's record
    // with the story won and the bonus chapter not yet played (a won one is
    // over, and offered only anew).
    if (chapter == "ext") {
      const std::string from = qvtest::Options("").asset_roots.back() + "/tests/scenarios/replay.data";
      std::filesystem::copy_file(from + "/profiles.json", dir() + "/profiles.json",
                                 std::filesystem::copy_options::overwrite_existing);
      std::ifstream in(from + "/p1.json");
      eng::Json profile = eng::Json::parse(in, nullptr, false);
      if (!profile.is_object() || !profile.contains("record") || !profile["record"].contains("progress"))
        return "the won record in " + from + " cannot be read";
      profile["record"]["progress"].erase("ext");
      std::ofstream(dir() + "/p1.json") << profile.dump();
    }
    NewEngine();
    BootToMenu();
    if (chapter != "ext")
      if (std::string f = NameProfile("Sweep"); !f.empty()) return f;
    const std::string f = PlayFromMenu(chapter == "ext" ? "ext" : "std");
    for (const std::string& d : DoneNow()) done_.insert(d);
    return f;
  }
  NewEngine();
  e_->profiles().Add("Sweep");
  e_->profiles().Select("Sweep");
  e_->Boot(game::kCommonPath, eng::TextCall{false, "common", "Start", {}});
  e_->Settle(30);
  if (PressIfReached("dialog_gdpr_button_accept")) e_->Settle(30);
  // The bot's own start from the menu: the story from its first event.
  Log("key 112");
  e_->input().Key(112);
  e_->Settle(30);
  if (!IsPlace(qvtest::Where())) return Report("the story did not start");
  for (const std::string& d : DoneNow()) done_.insert(d);
  BotOn();
  return "";
}

std::string Game::NameProfile(const std::string& name) {
  // The menu asks a first start for a name at once; its keyboard writes the
  // first letter large.
  for (char k : name)
    if (!PressIfReached("wnd_dialog_addprofile_" + std::string(1, char(std::tolower(k)))))
      return Report(std::string("the profile dialog's key ") + k + " cannot be pressed");
  if (!PressIfReached("dialog_addprofile_button_center")) return Report("the profile dialog's OK cannot be pressed");
  e_->Settle(30);
  const eng::CurrentProfile cur = e_->profiles().Current();
  if (cur.answer != eng::ProfileAnswer::Name || cur.name != name)
    return Report("the profile dialog did not make the profile " + name);
  return "";
}

std::string Game::PlayFromMenu(const std::string& type) {
  if (!PressIfReached("menu_but_play")) return Report("the menu's play button cannot be pressed");
  e_->Settle(3);
  // A new game: the mode as offered, then its confirmation.
  if (PressIfReached("dialog_gamemode_button_center")) e_->Settle(30);
  if (!IsPlace(qvtest::Where())) {
    if (!PressIfReached("dialog_playchoice_" + type + "_button_play")) return Report("the play choice does not offer " + type);
    e_->Settle(30);
  }
  // A won chapter is offered anew: the reset confirmed, a mode chosen.
  if (!IsPlace(qvtest::Where()) && PressIfReached("dialog_common_button_left")) {
    e_->Settle(3);
    if (PressIfReached("dialog_gamemode_button_center")) e_->Settle(30);
  }
  if (!IsPlace(qvtest::Where()) || game::CurrentProgress() != type) return Report("the menu did not start " + type);
  BotOn();
  return "";
}

std::string Game::ToBonus() {
  player_->wants_bonus = false;
  Log("player: the story is over, on to the bonus chapter");
  for (double t = 0; t < 120 && !PressIfReached("obj_credits_btn_quit"); t += 1) e_->Advance(1);
  e_->Settle(30);
  for (const char* b : {"obj_int_dialog_video_skip", "dialog_common_button_center"})
    if (PressIfReached(b)) e_->Settle(30);
  if (qvtest::Where() != "rm_menu") return Report("the credits do not lead back to the menu");
  return PlayFromMenu("ext");
}

void Game::BotOn() {
  if (game::BotController* b = game::Bot(); b && !b->started()) b->BotStart();
}

void Game::OpenMenu() {
  NewEngine();
  BootToMenu();
}

void Game::BootToMenu() {
  e_->Boot(game::kCommonPath, eng::TextCall{false, "common", "Start", {}});
  e_->Settle(30);
  // The phone's consent, the intro's film and a notice the menu shows (a
  // record set aside), answered as a player does, in whatever order they come.
  for (int i = 0; i < 8; ++i) {
    bool answered = false;
    for (const char* b : {"dialog_gdpr_button_accept", "obj_int_dialog_video_skip", "dialog_common_button_center"})
      if (PressIfReached(b)) {
        e_->Settle(30);
        answered = true;
        break;
      }
    if (!answered) break;
  }
}

std::string Game::EnterHub(bool secret) {
  for (const char* b : {"menu_but_extra", "spr_extra_button_playextra", "spr_extra_button_playscr"}) {
    if (!PressIfReached(b)) return Report(std::string("the way to the replay hub stops: ") + b + " cannot be pressed");
    e_->Settle(30);
  }
  // A bonus chapter whose won flag was refused keeps the hub shut: its notice
  // answered, the extras stay the player's way on.
  if (qvtest::Where() == "rm_extra" && PressIfReached("dialog_common_button_center")) {
    Log("the extras keep the replay hub shut");
    e_->Settle(30);
    return "";
  }
  // The secret game from its tab, unless the hub shows it already.
  if (secret && qvtest::Where() == "rm_secretroomscr") {
    if (PressIfReached("spr_secretroomscr_button_secretgame")) e_->Settle(30);
    if (!PressIfReached("spr_secretroomscr_button_play")) return Report("the hub's play button cannot be pressed");
    e_->Settle(30);
  }
  if (!IsPlace(qvtest::Where()) || qvtest::Where() == "rm_extra") return Report("the replay hub's chapter did not start");
  return "";
}

std::string Game::StartFromMenu() {
  OpenMenu();
  // The play choice does not offer the hub's chapters: the extras lead there.
  if (const std::string type = game::CurrentProgress(); type == "scr" || type == "sgm") return EnterHub(type == "sgm");
  if (!PressIfReached("menu_but_play")) return Report("the menu's play button cannot be pressed");
  e_->Settle(3);
  // A new game (a record set aside as damaged): the first mode, as offered.
  if (PressIfReached("dialog_gamemode_button_center")) e_->Settle(30);
  const std::string type = game::CurrentProgress();
  const std::string other = type == "std" ? "ext" : "std";
  const bool won = game::Flag(game::ProgressCommon(type), "gamewin") && !game::Flag(game::ProgressCommon(type), "gamestart");
  if (!PressIfReached("dialog_playchoice_" + type + "_button_play") &&
      !PressIfReached("dialog_playchoice_" + other + "_button_play") && !IsPlace(qvtest::Where()))
    return Report("the play choice offers no chapter to play");
  e_->Settle(30);
  // A won chapter not begun again is offered anew, as the player would take it;
  // only a won flag itself may make that offer.
  if (!IsPlace(qvtest::Where()) && won && PressIfReached("dialog_common_button_left")) {
    e_->Settle(3);
    if (PressIfReached("dialog_gamemode_button_center")) e_->Settle(30);
  }
  if (!IsPlace(qvtest::Where())) return Report("the saved chapter did not start");
  return "";
}

std::string Game::CheckFree(double max_settle) {
  e_->Settle(max_settle);
  for (double t = 0; t < qvtest::kLongestLock + 0.5; t += e_->step()) {
    e_->Frame();
    if (std::string why = watch_->Check(); !why.empty()) return Report(why);
  }
  return "";
}

std::string Game::QuitAndRestart() {
  Log("quit");
  e_->Close();
  if (std::string f = StartFromMenu(); !f.empty()) return f;
  if (std::string f = CheckFree(); !f.empty()) return f;
  BotOn();
  return "";
}

std::string Game::Back() {
  // The bot's hands off while the player answers: it would press through the menu.
  if (game::BotController* b = game::Bot(); b && b->started()) b->BotStop();
  Log("back");
  e_->input().Back();
  for (double t = 0; t < 0.6; t += e_->step()) {
    e_->Frame();
    if (std::string why = watch_->ScriptError(); !why.empty()) return Report(why);
  }
  // The in-game menu that the key opens: back to the game once it is up.
  for (double t = 0; t < 2 && e_->level_paused(); t += e_->step()) {
    if (PressIfReached("dialog_options_button_right")) break;
    e_->Frame();
  }
  if (e_->level_paused()) {
    std::string what;
    for (const qvtest::Target& t : qvtest::Reachable(*e_, true)) what += " " + t.name;
    Log("the level stays paused; reachable:" + what);
  }
  if (std::string f = CheckFree(); !f.empty()) return f;
  BotOn();
  return "";
}

void Game::ArmPress(double after, std::function<bool(const Press&)> when) {
  armed_ = after;
  armed_when_ = std::move(when);
  moment_at_.reset();
}

int Game::Count() {
  int added = 0;
  for (const std::string& d : DoneNow())
    if (done_.insert(d).second) {
      done_order_.push_back(d);
      last_event_ = d;
      Log("done " + d);
      ++added;
    }
  return added;
}

Game::Stop Game::Advance() {
  auto fail = [this](const std::string& why) {
    Report(why);
    return Stop::Fault;
  };
  for (;;) {
    if (e_->closed()) return fail("the game closed");
    e_->Frame();
    ++frames_;
    played_ += e_->step();
    if (cfg_.trace)
      for (const auto& lines = e_->trace().lines(); traced_ < lines.size(); ++traced_)
        std::printf("  | %s\n", lines[traced_].c_str());
    if (std::string why = watch_->ScriptError(); !why.empty()) return fail(why);
    if (!by_name_.empty()) return fail("the bot acted by name while the player plays: " + by_name_);
    if (player_) player_->Tick();
    if (player_ && player_->wants_bonus)
      if (std::string f = ToBonus(); !f.empty()) return Stop::Fault;
    locked_for_ = qvtest::Locked() ? locked_for_ + e_->step() : 0;
    if (locked_for_ > kLockedTooLong) return fail("input stays locked and the bot waits");
    if (moment_at_ && e_->runtime().now() + 1e-9 >= *moment_at_) {
      Disarm();
      return Stop::Moment;
    }
    if (played_ > cfg_.budget) return fail("the run took longer than " + std::to_string(int(cfg_.budget)) + " s");
    if (frames_ % 6) continue;
    if (each_check)
      if (std::string why = each_check(*this); !why.empty()) return fail(why);
    if (Count() > 0) return Stop::Event;
    const eng::Json st = e_->modules().CallIf("botcontroller", "PlayStatus").json();
    if (st.is_object() && st.value("stopped", false)) {
      Count();
      end_reason_ = st.value("reason", "stop");
      if (st.value("ended", false)) return Stop::End;
      return fail("the bot gave up: " + end_reason_);
    }
  }
}

}  // namespace sweep
