/*
 * Sets up and tears down the game that a benchmark case plays, brings it to an open room and reads
 * the process's peak memory. A case constructs a Game, calls Boot and then EnterLevel, which runs
 * frames until RoomOpen holds. ResetPeakMemory leaves behind whether it worked, and PeakMemory
 * words its note by that.
 */
#include "bench/game.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench.h"
#include "game/register.h"
#include "game/shared/common/common.h"
#include "game/shared/room/room.h"
#include "tests/fixture/fixture.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// A level that never opens its first room within this many frames has gone
// wrong; the case says so instead of waiting for ever.
constexpr int kMaxFrames = 60 * 60;

}  // namespace

Game::Game(const std::string& folder, bool fixture, const std::string& over,
           const std::function<void(eng::EngineOptions&)>& tune) {
  // Numbers the folders game0, game1 and so on through the whole process, so that no two games
  // share a profile store.
  static int count = 0;
  dir_ = (fs::path(folder) / ("game" + std::to_string(count++))).string();
  fs::create_directories(dir_);
  eng::EngineOptions eo;
  if (!over.empty()) eo.asset_roots.push_back(over);
  if (fixture) eo.asset_roots.push_back(QV_FIXTURE_ROOT);
  eo.asset_roots.push_back(QV_SOURCE_ROOT);
  eo.data_dir = dir_;
  if (tune) tune(eo);
  engine_ = std::make_unique<eng::Engine>(eo);
  game::RegisterModules(engine_->modules());
  if (fixture) fx::Register(engine_->modules());
  engine_->profiles().Add("Bench");
  engine_->profiles().Select("Bench");
}

Game::~Game() {
  // The engine goes first, while its data folder still exists; as a member it would otherwise
  // outlive the removal below.
  engine_.reset();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void Game::Boot(bool settle) {
  engine_->Boot(game::kCommonPath, eng::TextCall{false, "common", "Start", {}});
  if (settle) engine_->Settle();
}

bool RoomOpen(eng::Engine& e) {
  if (e.switch_pending()) return false;
  game::Room* r = game::Room::Get();
  return r && !r->GetCurrent().empty() && !r->switching();
}

bool EnterLevel(eng::Engine& e, const std::string& level, double& ms) {
  auto t0 = Clock::now();
  if (game::Common* c = game::Common::Get()) c->LevelSwitch(level, {});
  int frames = 0;
  do {
    // At least one frame runs before the first check. After 3,600 frames without an open room the
    // loop gives up and the result is false.
    e.Frame();
  } while (!RoomOpen(e) && ++frames < kMaxFrames);
  ms = MsSince(t0);
  return RoomOpen(e);
}

namespace {
bool peak_reset = false;
}  // namespace

bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // Flushed so that a refused write shows in the stream's state before it is read.
  clear.flush();
  peak_reset = static_cast<bool>(clear);
  return peak_reset;
}

Figure PeakMemory(const std::string& name, const std::string& more) {
  Figure f{name, "MB", 64};
  double kb = 0;
  std::ifstream status("/proc/self/status");
  // The value follows the six characters of the label and is in kB: 65536 gives 64 MB, which just
  // meets the target.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) kb = std::strtod(line.c_str() + 6, nullptr);
  if (kb <= 0) {
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    // On Linux this field is in kilobytes too, so the division below fits both sources.
    kb = static_cast<double>(use.ru_maxrss);
  }
  f.samples.push_back(kb / 1024.0);
  f.note = std::string(peak_reset ? "the whole process from this case's start, what the cases before keep for the run included"
                                  : "the whole process, since it started") +
           more;
  return f;
}

}  // namespace bench
