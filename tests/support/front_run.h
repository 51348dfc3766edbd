// The front end's main run in the test: its exit status and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/quorvane/scenario.h"

namespace qvtest {

struct FrontRun {
  int rc;
  std::string out, err;
};

// `input` is the standard input a script "-" reads.
inline FrontRun Front(std::vector<std::string> args, const std::function<void(eng::Modules&)>& modules,
                      const std::vector<std::string>& roots, const std::string& input = "") {
  args.insert(args.begin(), "quorvane");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::istringstream in(input);
  std::streambuf* cin = std::cin.rdbuf(in.rdbuf());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = qv::FrontMain(static_cast<int>(argv.size()), argv.data(), modules, roots);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  std::cin.rdbuf(cin);
  std::cin.clear();
  return {rc, out, err};
}

}  // namespace qvtest
