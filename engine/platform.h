// Platform facts the game asks for, and a log of every service call that
// would reach outside the game (analytics, store pages, exports, quit...).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/value.h"

namespace eng {

struct PlatformFacts {
  std::string name = "pc";  // "pc", "mac", "ios", "android"
  std::string device_model = "PC";
  std::string language = "en";
  std::string expansion = "ready";  // "download", "ready", "error" or anything else
  bool sound_device = true;
  std::string consent = "unknown";
  bool internet = true;
  bool tablet = false;
  bool can_start = true;
  bool fullscreen_forced = false;
  // Whether the machine can switch these screen modes; a refused switch is
  // reported by the full-screen toggle message with its flag false.
  bool can_fullscreen = true;
  bool can_widescreen = true;
  // Build switches.
  bool debug = false;
  bool editor = false;
  bool test_mode = false;
  std::string build_version = "1.0";
  std::string engine_version = "quorvane-engine 1.0";
};

// The facts a script or the command line may change, by the names
// `DescribeFacts` gives them. A change is the platform's answer from then on.
const std::vector<std::string>& SettableFacts();
// Sets one: switches take 1, 0, true or false; the others any text. False,
// with the reason, for an unknown name or a bad value.
bool SetFact(PlatformFacts& facts, std::string_view name, const std::string& value, std::string& error);
// Every fact by name, as the front end shows them.
Json DescribeFacts(const PlatformFacts& facts);

class Platform {
 public:
  PlatformFacts facts;

  // Records a service call; it changes nothing else.
  void Service(const std::string& name, Json args = Json::object());
  const std::vector<std::pair<std::string, Json>>& log() const { return log_; }
  size_t Count(std::string_view name) const;
  void ClearLog() { log_.clear(); }

  // The debug list of interface videos: widgets hand their videos' names
  // over at every start; each name is listed once, in the order first given.
  void DebugVideoAdd(const std::string& name);
  const std::vector<std::string>& debug_videos() const { return debug_videos_; }

  // Switches the game sets and reads back.
  bool multitouch = false;
  bool touch_drag = true;
  bool keep_awake = false;

 private:
  std::vector<std::pair<std::string, Json>> log_;
  std::vector<std::string> debug_videos_;
};

// The gamma range the options offer.
inline constexpr double kGammaMin = 0.5, kGammaMax = 1.5;

// The screen widths of a desktop's window that the game field is laid out
// for: the 4:3 field, and the wide screen's, which the field grows to on both
// sides (a phone's screen may be anything; its size comes from the device).
inline constexpr int kScreenWMin = 1024, kScreenWMax = 1366;

// Screen, window and engine settings.
struct Display {
  int screen_w = 1024, screen_h = 768;
  double app_w = 1024, app_h = 768;  // application size in game-field pixels
  double interface_w = 1024, interface_h = 768;
  bool fullscreen = false;
  bool widescreen = false;
  bool system_cursor = false;
  double gamma = 1;
  int performance = 0;
  double volume[4] = {1, 1, 1, 1};  // by sound channel
  double fps = 60;
  int draw_calls = 0;
  // Cursor shapes in load order, each with its system cursor number.
  std::vector<std::pair<std::string, int>> cursors;
  int cursor = -1;
};

}  // namespace eng
