/*
 * Prepares the disk and the engine options for a fuzz run. Scratch must come before WriteFile for
 * the same folder, since it wipes what the folder held.
 */
#include "fuzz/support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/register.h"
#include "tests/fixture/fixture.h"

namespace qvfuzz {

namespace fs = std::filesystem;

namespace {
// This process's folder, removed when the process ends normally.
struct ProcessDir {
  fs::path path;
  ProcessDir() {
    const char* env = std::getenv("QV_FUZZ_SCRATCH");
    // An empty variable counts as unset. The process id keeps parallel processes apart: in process
    // 4242, Scratch("data") gives qvfuzz-4242/data.
    path = (env && *env ? fs::path(env) : fs::temp_directory_path()) / ("qvfuzz-" + std::to_string(::getpid()));
  }
  ~ProcessDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
}  // namespace

std::string Scratch(const std::string& name) {
  static ProcessDir dir;
  fs::path p = dir.path / name;
  std::error_code ec;
  fs::remove_all(p, ec);
  // Unlike the removal above, this throws when the folder cannot be made.
  fs::create_directories(p);
  return p.string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteFile(const std::string& path, const std::string& text) {
  WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

eng::EngineOptions Options(std::vector<std::string> roots, const std::string& data_dir) {
  eng::EngineOptions opt;
  opt.asset_roots = std::move(roots);
  opt.data_dir = data_dir;
  // A fixed seed, so that it does not vary between runs of one input.
  opt.seed = 7;
  return opt;
}

std::vector<std::string> GameRoots() { return {QV_FIXTURE_ROOT, QV_SOURCE_ROOT}; }

void RegisterGame(eng::Engine& e) {
  game::RegisterModules(e.modules());
  fx::Register(e.modules());
}

}  // namespace qvfuzz
