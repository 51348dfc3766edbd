/*
 * Gives a test an engine on a temporary folder, unless the options name another, and keeps the
 * options so that a restart opens the same one.
 */
#include "tests/support/test_engine.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace qvtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               ("qvtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(p);
  fs::create_directories(p);
  path_ = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

eng::EngineOptions Options(const std::string& data_dir) {
  eng::EngineOptions opt;
  opt.asset_roots = {QV_FIXTURE_ROOT, QV_SOURCE_ROOT};
  opt.data_dir = data_dir;
  opt.seed = 7;
  return opt;
}

TestEngine::TestEngine(eng::EngineOptions opt) : opt_(std::move(opt)) {
  if (opt_.data_dir.empty()) opt_.data_dir = dir_.path();
  e_ = std::make_unique<eng::Engine>(opt_);
}

void TestEngine::Restart() {
  // Reset comes first: the assignment alone would build the new engine while the old one still
  // lived on the same folder.
  e_.reset();
  e_ = std::make_unique<eng::Engine>(opt_);
}

}  // namespace qvtest
