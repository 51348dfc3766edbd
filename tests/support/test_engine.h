// A fresh engine per test: fixed seed, a temporary data folder, the shipped
// assets and the test suite's own fixture assets.
#pragma once

#include <string>

#include "engine/engine.h"

namespace qvtest {

// A temporary folder that is removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

eng::EngineOptions Options(const std::string& data_dir);

class TestEngine {
 public:
  explicit TestEngine(eng::EngineOptions opt);
  TestEngine() : TestEngine(Options("")) {}
  eng::Engine& operator*() { return *e_; }
  eng::Engine* operator->() { return e_.get(); }
  eng::Engine& get() { return *e_; }
  const eng::Engine& get() const { return *e_; }
  // A new engine on the same options and data folder, as a new process of
  // the application is: only the files on the folder carry over.
  void Restart();

 private:
  TempDir dir_;
  eng::EngineOptions opt_;
  std::unique_ptr<eng::Engine> e_;
};

}  // namespace qvtest
