#include "tests/sweeps/sweep.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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
#include "game/shared/interface/int_inventory.h"
#include "tests/support/pointer.h"

namespace sweep {

namespace {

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
  if (e_) CountSetDone();
  traced_ = traced_done_ = 0;
  dragging_ = false;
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

void Game::OnPress(const std::string& what) {
  const Press p{e_->runtime().now(), what, qvtest::Where(), ++presses_};
  if (moment_at_) return;
  if (armed_ && (!armed_when_ || armed_when_(p))) {
    moment_at_ = p.at + *armed_;
    moment_kind_ = "press", moment_index_ = p.index, moment_after_ = *armed_;
    armed_.reset();
  } else if (pick_press_) {
    if (const std::optional<double> m = pick_press_(p)) {
      moment_at_ = p.at + *m;
      moment_kind_ = "press", moment_index_ = p.index, moment_after_ = *m;
    }
  }
}

void Game::Hook() {
  game::BotTestSeams().acted = [this](const std::string& what) {
    const eng::Object* at = what == "press" ? e_->scene().HitTest(e_->input().cursor()) : nullptr;
    Log("bot " + what + (at ? " on " + at->name.str() : ""));
    OnPress(what);
  };
  if (cfg_.oracle != "player") return;
  player_ = std::make_unique<Player>(*e_, [this](const std::string& line) { Log(line); });
  player_->pressed = [this](const std::string& what) { OnPress(what); };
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
  // The first fault stands: what fails after it follows from it.
  if (!fault_.empty()) return fault_;
  why_ = why;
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
  eng::Point2 at;
  if (!qvtest::ReachedAt(*e_, name, at)) return false;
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
    if (!fault_.empty()) return fault_;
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
  // The credits rolling: an interruption there leaves the player at the menu.
  for (double t = 0; t < 10 && qvtest::Where() != "rm_credits"; t += 1) e_->Advance(1);
  e_->Advance(2);
  if (qvtest::Where() == "rm_credits" && Pause("credits") && !fault_.empty()) return fault_;
  if (qvtest::Where() != "rm_menu")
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
    for (const char* b : {"dialog_gdpr_button_accept", "obj_int_dialog_video_skip", "dialog_common_button_center"}) {
      eng::Object* o = e_->scene().Find(b);
      if (!o || !e_->scene().TakesInput(*o)) continue;
      // A dialog the start shows, interrupted before its answer: what
      // stands then is answered in turn.
      if (Pause("dialog")) {
        if (!fault_.empty()) return;
        answered = true;
        break;
      }
      if (!PressIfReached(b)) continue;
      e_->Settle(30);
      answered = true;
      break;
    }
    if (!answered) break;
  }
  Pause("mainmenu");
}

bool Game::Pause(const std::string& where) {
  if (!at_pause || in_pause_ || !fault_.empty()) return false;
  in_pause_ = true;
  const bool acted = at_pause(*this, where);
  in_pause_ = false;
  return acted;
}

std::string Game::InterruptPause(const std::string& action) {
  const std::string at = qvtest::Where();
  Log(action + " at " + at);
  if (action == "back") {
    e_->input().Back();
    e_->Settle(5);
    // What the key opens there, the key closes again.
    if (!e_->closed() && qvtest::Where() == at && at != "rm_credits") {
      e_->input().Back();
      e_->Settle(5);
    }
    if (std::string why = watch_->ScriptError(); !why.empty()) return Report(why);
    // A key that leaves the game: the player starts it again.
    if (!e_->closed()) return "";
  } else if (action == "quit") {
    e_->Close();
  }
  OpenMenu();
  return "";
}

void Game::CloseGameMenu() {
  for (double t = 0; t < 2 && e_->level_paused(); t += e_->step()) {
    if (PressIfReached("dialog_options_button_right")) break;
    e_->Frame();
  }
}

bool Game::OpenGameMenu() {
  // A button out of reach leaves the bot be: its stop and start would set
  // its step back, where a replay, which tries no menu there, does not.
  eng::Point2 at;
  if (!qvtest::ReachedAt(*e_, "obj_int_button_menu", at)) return false;
  // The bot's hands off: it would press through the menu.
  if (game::BotController* b = game::Bot(); b && b->started()) b->BotStop();
  if (!PressIfReached("obj_int_button_menu")) {
    BotOn();
    return false;
  }
  for (double t = 0; t < 2 && !e_->level_paused(); t += e_->step()) e_->Frame();
  return e_->level_paused();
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

// The chapters the play choice offers to a press, and whether each goes on
// or begins: what a player sees of the saved flags before any level loads.
std::string Game::Offer() {
  std::string out;
  for (const char* t : {"std", "ext", "scr"}) {
    const std::string base = std::string("dialog_playchoice_") + t;
    eng::Point2 at;
    if (!qvtest::ReachedAt(*e_, base + "_button_play", at)) continue;
    out += std::string(out.empty() ? "" : ", ") + t + " " + eng::O("txt_" + base + "_button_play").text();
  }
  return out.empty() ? "no chapter" : out;
}

std::string Game::StartFromMenu() {
  OpenMenu();
  if (!fault_.empty()) return fault_;
  // The play choice does not offer the hub's chapters: the extras lead there.
  if (const std::string type = game::CurrentProgress(); type == "scr" || type == "sgm") return EnterHub(type == "sgm");
  if (!PressIfReached("menu_but_play")) return Report("the menu's play button cannot be pressed");
  e_->Settle(3);
  // A new game (a record set aside as damaged): the first mode, as offered.
  if (PressIfReached("dialog_gamemode_button_center")) e_->Settle(30);
  const std::string type = game::CurrentProgress();
  const std::string other = type == "std" ? "ext" : "std";
  const bool won = SavedTrue(game::ProgressCommon(type), "gamewin") && !SavedTrue(game::ProgressCommon(type), "gamestart");
  offer_ = Offer();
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
  // In game time: the bot's speed runs the clock faster than the frames.
  const double t0 = e_->runtime().now();
  while (e_->Busy() && e_->runtime().now() - t0 < max_settle && !e_->closed()) e_->Frame();
  for (double t = 0; t < qvtest::kLongestLock + 0.5; t += e_->step()) {
    e_->Frame();
    if (std::string why = watch_->Check(); !why.empty()) return Report(why);
  }
  for (; qvtest::Locked() && !e_->closed(); e_->Frame())
    if (e_->runtime().now() - t0 > std::max(max_settle, kLockedTooLong))
      return Report("input stays locked past the game's longest timed lock");
  return "";
}

std::string Game::QuitAndRestart() {
  Log("quit");
  e_->Close();
  return Restart();
}

std::string Game::KillAndRestart() {
  Log("kill");
  return Restart();
}

std::string Game::Restart() {
  Disarm();
  left_ = HoldingSaved();
  if (std::string f = StartFromMenu(); !f.empty()) return f;
  if (std::string f = CheckFree(); !f.empty()) return f;
  HandOver();
  return "";
}

void Game::HandOver() {
  CountSetDone();
  handed_ = HoldingNow();
  BotOn();
}

Holding Game::HoldingNow() {
  Holding h;
  h.type = Type();
  if (const eng::Json* p = game::Find(game::SaveView(), {"progress", h.type})) h.progress = *p;
  if (auto* bar = e_->modules().Find<game::IntInventory>("int_inventory"))
    for (const game::IntInventory::Entry& en : bar->objects()) {
      if (h.bar.count(en.name)) h.twice.push_back(en.name);
      h.bar[en.name] = en.count;
    }
  h.place = qvtest::Where();
  const std::string level = game::ChapterOfType(h.type);
  h.tip = eng::CallIf(level.empty() ? "level" : level, "tutorial_current").str();
  return h;
}

namespace {
// The profile's record files on the folder (not the profile list), where
// the game last wrote them.
std::vector<std::filesystem::path> RecordFiles(const std::string& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    if (name.size() < 7 || name[0] != 'p' || !name.ends_with(".json") || name == "profiles.json") continue;
    out.push_back(f.path());
  }
  return out;
}
}  // namespace

std::string Game::SavedText() const {
  std::string out;
  for (const std::filesystem::path& f : RecordFiles(dir())) {
    std::ifstream in(f, std::ios::binary);
    out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

Holding Game::HoldingSaved() const {
  Holding h;
  // The one record on the folder, as the game last wrote it.
  for (const std::filesystem::path& f : RecordFiles(dir())) {
    std::ifstream in(f);
    const eng::Json file = eng::Json::parse(in, nullptr, false);
    const eng::Json* rec = file.is_object() ? game::Find(file, {"record"}) : nullptr;
    if (!rec) continue;
    const eng::Json* type = game::Find(*rec, {"currentprogress"});
    h.type = type && type->is_string() ? type->get<std::string>() : "";
    if (const eng::Json* p = game::Find(*rec, {"progress", h.type})) h.progress = *p;
    if (const eng::Json* room = game::Find(h.progress, {"common", "currentroom"}); room && room->is_string())
      h.place = room->get<std::string>();
  }
  return h;
}

std::string Compare(const Holding& before, const Holding& after, const std::string& what, bool restarted) {
  std::string out;
  auto done = [](const eng::Json& progress, const std::string& ev) {
    return game::Num(game::Find(progress, {ev}), "done");
  };
  if (!before.type.empty() && before.type != after.type)
    return "\n    the chapter played was " + before.type + " before " + what + ", and is " + after.type + " after it";
  if (before.progress.is_object())
    for (const auto& [ev, rec] : before.progress.items())
      if (ev != "common" && done(before.progress, ev) == 1 && done(after.progress, ev) != 1)
        out += "\n    " + before.type + "/" + ev + " was done before " + what + " and is not after it";
  if (after.progress.is_object())
    for (const auto& [ev, rec] : after.progress.items())
      if (const double n = done(after.progress, ev); n > 1)
        out += "\n    " + after.type + "/" + ev + " is done " + std::to_string(int(n)) + " times after " + what;
  for (const std::string& item : after.twice) out += "\n    the bar holds " + item + " twice after " + what;
  // An item's own use done takes it off the bar; an item held grows only by
  // a get of its own.
  const std::vector<std::string>& names = game::G().progress_names;
  auto events_of = [&](const std::string& prefix, const std::string& item) {
    std::vector<std::string> out;
    const std::string stem = prefix + game::IntInventory::ShortName(item);
    for (const std::string& ev : names)
      if (ev.rfind(stem, 0) == 0) out.push_back(ev);
    return out;
  };
  for (const auto& [item, n] : after.bar) {
    const std::vector<std::string> uses = events_of("use_", item);
    const std::string use = "use_" + game::IntInventory::ShortName(item);
    if (uses.size() == 1 && uses[0] == use && done(after.progress, use) == 1)
      out += "\n    the bar holds " + item + " after " + what + ", though " + use + " is done";
    // A reward on its way to the bar lands with the restart.
    const int had = before.bar.count(item) ? before.bar.at(item) : 0;
    if (n <= had || had == 0 || !restarted) continue;
    bool got = false;
    for (const std::string& ev : events_of("get_", item)) got |= done(after.progress, ev) == 1;
    if (!got) out += "\n    the bar holds " + item + " x" + std::to_string(n) + " after " + what + ", x" + std::to_string(had) + " before it";
  }
  // An item lost that a saved get gave (one its handler shows ahead of the
  // get's mark comes again with the get).
  for (const auto& [item, n] : before.bar) {
    if (!restarted || after.bar.count(item)) continue;
    bool used = false, saved = false;
    for (const std::string& ev : events_of("use_", item)) used |= done(after.progress, ev) == 1;
    for (const std::string& ev : events_of("get_", item)) saved |= done(before.progress, ev) == 1;
    if (saved && !used) out += "\n    the bar lost " + item + " with " + what;
  }
  if (!after.tip.empty() && done(before.progress, after.tip) == 1)
    out += "\n    the tip " + after.tip + " was done before " + what + " and shows again after it";
  // A game or scene saved as the place may be over: its room takes the player.
  if (restarted && before.place.rfind("rm_", 0) == 0 && before.place != after.place)
    out += "\n    the game is in " + after.place + " after " + what + ", not in " + before.place;
  return out;
}

std::string SetAgain(const Holding& before, const std::map<std::string, int>& marks_before,
                     const std::map<std::string, int>& marks_after, const std::string& what) {
  std::string out;
  if (!before.progress.is_object()) return out;
  const std::string prefix = before.type + "/";
  for (const auto& [ev, n] : marks_after) {
    auto was = marks_before.find(ev);
    if (n <= (was == marks_before.end() ? 0 : was->second) || ev.rfind(prefix, 0) != 0) continue;
    const std::string name = ev.substr(prefix.size());
    // The game switches a tip off by marking it done, and marks a done tip
    // again each time it offers it or switches tips off: that changes
    // nothing. What would, a done tip shown again, Compare holds.
    if (game::G().tutorial_progress.contains(name)) continue;
    if (game::Num(game::Find(before.progress, {name}), "done") == 1)
      out += "\n    " + ev + " was done before " + what + " and was set done again after it";
  }
  return out;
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
  CloseGameMenu();
  if (e_->level_paused()) {
    std::string what;
    for (const qvtest::Target& t : qvtest::Reachable(*e_, true)) what += " " + t.name;
    Log("the level stays paused; reachable:" + what);
  }
  if (std::string f = CheckFree(); !f.empty()) return f;
  HandOver();
  return "";
}

bool Game::ArmIn(double after, const std::string& kind) {
  if (moment_at_) return false;
  moment_at_ = e_->runtime().now() + after;
  moment_kind_ = kind, moment_index_ = events(), moment_after_ = after;
  return true;
}

const std::map<std::string, int>& Game::SetDoneNow() {
  if (e_) CountSetDone();
  return set_done_;
}

void Game::CountSetDone() {
  static const std::string kSet = "SetEventDone; ";
  const auto& lines = e_->trace().lines();
  for (; traced_done_ < lines.size(); ++traced_done_)
    if (const std::string& l = lines[traced_done_]; l.rfind(kSet, 0) == 0) {
      const size_t end = l.find(';', kSet.size());
      const std::string ev = Type() + "/" + l.substr(kSet.size(), end == std::string::npos ? end : end - kSet.size());
      ++set_done_[ev];
      marked_at_[ev] = ++marks_;
    }
}

void Game::ArmPress(double after, std::function<bool(const Press&)> when) {
  armed_ = after;
  armed_when_ = std::move(when);
  moment_at_.reset();
}

int Game::Count() {
  int added = 0;
  // Events done within one count go in the order the game marked them, not
  // the list's: a use's end and a press right after it may fall in one. A
  // mark the trace does not tell (a hidden-object scene's win) goes first:
  // what comes with it follows it.
  std::vector<std::pair<size_t, std::string>> now;
  for (std::string& d : DoneNow())
    if (!done_.count(d)) {
      const auto it = marked_at_.find(d);
      now.emplace_back(it == marked_at_.end() ? 0 : it->second, std::move(d));
    }
  std::stable_sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [mark, d] : now)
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
    // The looks of the frame a moment cut short come first: a moment that
    // ends in no interruption leaves the run as it would have gone without
    // it, as the replay, which sets no such moment, goes.
    if (looks_due_) {
      looks_due_ = false;
    } else {
      if (e_->closed()) return fail("the game closed");
      e_->Frame();
      ++frames_;
      played_ += e_->step();
      if (cfg_.trace)
        for (const auto& lines = e_->trace().lines(); traced_ < lines.size(); ++traced_)
          std::printf("  | %s\n", lines[traced_].c_str());
      if (std::string why = watch_->ScriptError(); !why.empty()) return fail(why);
      if (!by_name_.empty()) return fail("the bot acted by name while the player plays: " + by_name_);
      CountSetDone();
      // A drag the oracle holds: its start may set a moment before its drop.
      const bool held = eng::DragHeld() || e_->input().dragged();
      if (held && !dragging_) {
        ++drags_;
        Log("drag starts");
        if (!moment_at_ && pick_drag_)
          if (const std::optional<double> m = pick_drag_(drags_)) {
            moment_at_ = e_->runtime().now() + *m;
            moment_kind_ = "drag", moment_index_ = drags_, moment_after_ = *m;
          }
      }
      dragging_ = held;
      if (player_) player_->Tick();
      if (player_ && player_->wants_bonus)
        if (std::string f = ToBonus(); !f.empty()) return Stop::Fault;
      locked_for_ = qvtest::Locked() ? locked_for_ + e_->step() * e_->runtime().time_scale() : 0;
      if (locked_for_ > kLockedTooLong) return fail("input stays locked and the bot waits");
      if (moment_at_ && e_->runtime().now() + 1e-9 >= *moment_at_) {
        Disarm();
        looks_due_ = true;
        return Stop::Moment;
      }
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
