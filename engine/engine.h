// The headless engine: owns every service and moves simulated time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data.h"
#include "engine/messages.h"
#include "engine/module.h"
#include "engine/platform.h"
#include "engine/profiles.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/textcall.h"
#include "engine/trace.h"

namespace eng {

struct EngineOptions {
  std::vector<std::string> asset_roots;  // searched first to last
  std::string data_dir;                  // empty: DefaultDataDir()
  uint64_t seed = 1;
  double step = 1.0 / 60.0;
  PlatformFacts platform;
  int screen_w = 1024, screen_h = 768;
  // Configuration values given at launch; they win over the configuration
  // file's, and are kept as text.
  std::vector<std::pair<std::string, std::string>> config_set;
};

class Input;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game runs on (the most recently made one still alive).
  static Engine* current();

  Trace& trace() { return trace_; }
  Random& random() { return random_; }
  Scene& scene() { return scene_; }
  Modules& modules() { return modules_; }
  Messages& messages() { return messages_; }
  Runtime& runtime() { return runtime_; }
  Input& input() { return *input_; }
  Assets& assets() { return assets_; }
  Strings& strings() { return strings_; }
  Config& config() { return config_; }
  SoundManifest& sounds() { return sounds_; }
  Profiles& profiles() { return profiles_; }
  Platform& platform() { return platform_; }
  Display& display() { return display_; }
  const EngineOptions& options() const { return options_; }

  // What a text object shows: its literal text, or the string table's text
  // for its id with the parameters filled in. `Remeasure` sets the drawn
  // size from it.
  std::string Shown(const Object& o) const;
  void Remeasure(Object& o) const;

  // --- time ---
  double step() const { return step_; }
  // Runs whole frames until `seconds` of game time have passed.
  void Advance(double seconds);
  void Frame();
  // Frames until nothing is pending (looping things excepted), at most `max`
  // seconds; gives the time it took.
  double Settle(double max = 60);
  bool Busy() const;
  bool in_frame() const { return in_frame_; }

  // --- running handlers ---
  // Runs a handler inside the guard: a failure is traced and reported as the
  // failed-handler message, never a crash.
  void Run(const Handler& h, const std::string& context);
  void Guard(const std::string& context, const std::function<void()>& f);
  // The engine's failed-handler message.
  void ScriptError(Json details);

  // --- levels ---
  // The first start: loads the framework module and runs the start call.
  void Boot(const std::string& framework_path, const TextCall& start);
  // Drops the running level at the end of the current frame (the next one
  // when asked between frames), then loads the framework module and runs the
  // start call in the new level. The call's values are passed as they are.
  void SwitchLevel(const std::string& framework_path, const TextCall& start);
  bool switch_pending() const { return pending_switch_.has_value(); }

  // The game tells whether a level load is replaying the story; the engine
  // answers the level-loading request (`Engine_LevelLoading`) with it.
  void SetLevelLoading(bool on) { level_loading_ = on; }
  bool level_loading() const { return level_loading_; }

  // --- level pause ---
  void SetLevelPause(bool paused);
  bool level_paused() const;

  // --- the application closes ---
  // Sends the closing message, then saves the current profile's record and
  // the engine settings.
  void Close();
  bool closed() const { return closed_; }

  // Screen modes: the change happens when the platform allows it, and the
  // full-screen toggle message tells which change took effect.
  void SetFullscreen(bool on);
  void SetWidescreen(bool on);

  // Settings live in the profile store's settings file.
  void LoadSettings();
  void SaveSettings();

  // Loads the scene file that belongs to a module path, if there is one.
  void LoadSceneFor(std::string_view module_path);

 private:
  void DoSwitch();

  EngineOptions options_;
  Trace trace_;
  Random random_;
  // Before the scene: its objects share the texts of the laid-out scene
  // files that the assets keep.
  Assets assets_;
  Scene scene_;
  Modules modules_;
  Messages messages_;
  Runtime runtime_;
  std::unique_ptr<Input> input_;
  Strings strings_;
  Config config_;
  SoundManifest sounds_;
  Profiles profiles_;
  Platform platform_;
  Display display_;
  double step_;
  double carry_ = 0;
  bool in_frame_ = false;
  bool closed_ = false;
  bool level_loading_ = false;
  int error_depth_ = 0;
  struct PendingSwitch {
    std::string path;
    TextCall start;
  };
  std::optional<PendingSwitch> pending_switch_;
  Engine* previous_ = nullptr;
};

// The current engine. Game code reaches every service through it.
Engine& E();
// Writes a line to the current engine's trace.
void Log(const std::string& line);

}  // namespace eng
