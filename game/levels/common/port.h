// `port`: what the game needs on phones and tablets (tap blocking, video
// enlargement, inventory taps, auto-hiding popups), the pulsing exit glows
// that stand in for hover, and the pinch-zoom policy. Made anew with every
// `common_impl`, so every flag and list starts afresh per level.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/module.h"

namespace game {

// One exit glow of a place; pulse 1 glows whenever the place is entered.
// The names are the constant tables' own.
struct GateLightRow {
  std::string_view place;
  std::string_view glow;
  int pulse = 0;
};

class Port : public eng::Module {
 public:
  static constexpr const char* kTapBlocker = "obj_port_tap_down";
  static constexpr const char* kPopupTimer = "tmr_port_show_popup";

  Port();
  static Port* Get();

  std::vector<std::string> lang_array = {"en", "ru", "de", "fr"};
  bool skip_mg = false;
  bool active_popup = false;
  std::vector<std::string> logevent_array;
  std::vector<GateLightRow> list_gates_1, list_gates_2, list_gates_3;

  static int isPortable() { return 1; }
  static int inDevices();
  static int isTablet();
  std::string ios_lang() const;

  void TapDown(double time = 0.7);
  void TapDownTimer(double time, std::function<void()> f);
  void callFuncTimer(double time, std::function<void()> f);
  void TapDownEnd();
  void TapDownLocker(int state);

  void VideoResizeInRoom(const std::string& place);
  void InventoryPopupInit(const std::string& parent);
  void InventoryPopupItem(const std::string& obj);
  void ShowPopUp();
  void ShowPopUpHO(const std::string& text);
  void fixUI();
  void LogEvent(const std::string& event, const std::string& status, const eng::Value& win = {});

  // The glow list of the running chapter; nothing without a progress type.
  std::vector<GateLightRow>* GetCurListGates();
  void GrmLightOn(const std::string& place);
  void GrmEventLightOn(const std::string& glow);
  void GrmEventLightOff(const std::string& glow);
  void Scale(int enable, const std::string& place = "");

  // The half-size videos by place key, in the order they are listed.
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& ListVideoResize();

 private:
  void BlockTimer(double time, bool block, std::function<void()> f);
  static void Pulse(std::string_view glow);
  void ResetGates();
  bool ui_fixed_ = false;
  // Fields other modules keep here (`skip_click`, `sequel`).
  std::map<std::string, eng::Value> kept_;
};

}  // namespace game
