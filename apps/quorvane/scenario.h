// Scenario scripts: one command per line, driving the headless game.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace eng {
class Engine;
class Modules;
}  // namespace eng

namespace qv {

class Scenario {
 public:
  // `source` names the script in error lines: "SOURCE:LINE: why".
  Scenario(eng::Engine& engine, std::ostream& out, std::ostream& err, std::string source = "<stdin>");
  // Runs the script's next line; false when it was an error (reported on `err`).
  bool Line(const std::string& line);
  // Runs a whole script; the application closes at its end. Exit status:
  // 1 when any line was an error (a line left when the game closed too),
  // else 0.
  int Run(std::istream& in);
  int errors() const { return errors_; }
  bool quit() const { return quit_; }

 private:
  // Where a pointer command acts: an object (its centre) or a point.
  struct Place {
    std::string name;  // empty for a point
    eng::Point2 at;
  };
  bool Error(const std::string& why);
  // Reads names and points ("X Y" or "X,Y") from `text`.
  bool Places(const std::string& cmd, std::string text, std::vector<Place>& out);
  eng::Point2 At(const Place& p);
  bool Drag(const std::string& line);
  bool Platform(const std::vector<std::string>& w, const std::string& line);
  bool Show(const std::vector<std::string>& w, const std::string& rest);
  bool Profile(const std::vector<std::string>& w, std::string name);
  bool Play(const std::vector<std::string>& w);
  bool Start(const std::vector<std::string>& w);
  // A key or message that nothing listens to would do nothing: an error.
  bool Listened(const std::string& cmd, const std::string& message);

  eng::Engine& e_;
  std::ostream& out_;
  std::ostream& err_;
  std::string source_;
  int line_ = 0;
  int errors_ = 0;
  bool quit_ = false;
  bool started_ = false;
  size_t trace_shown_ = 0;
};

// The front end's main: options, then "run [SCRIPT]". `register_modules`
// registers the game's modules with the engine's registry.
int FrontMain(int argc, char** argv, const std::function<void(eng::Modules&)>& register_modules,
              const std::vector<std::string>& default_asset_roots);

}  // namespace qv
