// The message bus: messages by name with a parameter table, delivered at
// once to the subscribers in the order they subscribed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/value.h"

namespace eng {

// Messages the engine itself sends or acts on. The game's own message ids
// are strings equal to their names and live with the game.
namespace msg {
inline constexpr const char* kDebugKey = "Engine_DebugKey";              // {key}
inline constexpr const char* kFullScreenToggle = "Engine_FullScreenToggle";  // {fullscreen, widescreen}
inline constexpr const char* kAppClosing = "Engine_ApplicationClosing";
inline constexpr const char* kAppPaused = "Engine_ApplicationPaused";
inline constexpr const char* kAppResumed = "Engine_ApplicationResumed";
inline constexpr const char* kAppUnpaused = "Engine_ApplicationUnpaused";
inline constexpr const char* kMainMenu = "Engine_GoToMainMenu";
inline constexpr const char* kScriptError = "Engine_ScriptError";        // {details...}
inline constexpr const char* kBackKey = "Engine_BackKey";
inline constexpr const char* kLevelPause = "Engine_LevelPause";          // {pause}
inline constexpr const char* kGameModeUpdate = "Engine_GameModeUpdate";  // {mode, realmode}
inline constexpr const char* kTextureUpdate = "Engine_InterfaceTextureUpdate";
inline constexpr const char* kZoomEnable = "Engine_ZoomEnable";          // {zoom}
inline constexpr const char* kZoomReset = "Engine_ZoomReset";
inline constexpr const char* kZoomRestore = "Engine_ZoomRestore";
inline constexpr const char* kHoZoomReset = "Engine_HoZoomReset";
inline constexpr const char* kSetZoom = "Engine_SetZoom";                // {zoom}
inline constexpr const char* kLoadingScreen = "Engine_LoadingScreen";    // {visible}
inline constexpr const char* kLevelLoading = "Engine_LevelLoading";      // answered with {loading}
inline constexpr const char* kLevelLoaded = "Engine_LevelLoaded";
inline constexpr const char* kSubtitles = "Engine_Subtitles";
inline constexpr const char* kPauseShow = "Engine_PauseShow";
inline constexpr const char* kPauseHide = "Engine_PauseHide";
inline constexpr const char* kItemFlight = "Engine_ItemFlight";          // a flight request
inline constexpr const char* kConsoleKey = "Engine_ConsoleKey";
inline constexpr const char* kAltF1 = "Engine_AltF1";
inline constexpr const char* kDebugScreenshot = "Engine_DebugScreenshot";
inline constexpr const char* kScreenshot = "Engine_Screenshot";
inline constexpr const char* kScreenshotSaved = "Engine_ScreenshotSaved";
}  // namespace msg

class Messages {
 public:
  // Handlers may write an answer into the table they get.
  using Handler = std::function<void(Json& params)>;

  // `owner` ties the subscription to a unit: it goes when the unit goes.
  uint64_t Subscribe(const std::string& name, Handler h, const void* owner = nullptr);
  void Unsubscribe(uint64_t id);
  void UnsubscribeOwner(const void* owner);
  void UnsubscribeOwner(const void* owner, std::string_view name);
  // Delivers now. Subscribers added during the delivery miss this message;
  // subscribers removed during it are not called any more.
  Json Send(const std::string& name, Json params = Json::object());
  size_t Count(std::string_view name) const;
  // Every message sent, for tests and the front end ("show messages").
  const std::vector<std::pair<std::string, Json>>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Runs each delivery (the engine wraps it in its guard).
  void SetRunner(std::function<void(const std::string&, const std::function<void()>&)> r) { runner_ = std::move(r); }

 private:
  struct Sub {
    uint64_t id;
    std::string name;
    Handler h;
    const void* owner;
    bool dead;
  };
  void Kill(Sub& s);
  void Compact();
  std::vector<Sub> subs_;
  size_t dead_ = 0;  // of subs_, marked and not removed yet
  uint64_t next_ = 1;
  int depth_ = 0;
  std::vector<std::pair<std::string, Json>> log_;
  std::function<void(const std::string&, const std::function<void()>&)> runner_;
};

}  // namespace eng
