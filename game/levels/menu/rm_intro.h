// The intro screen `rm_intro`: on phones it waits until the platform lets
// the game start and asks for the personal-data consent, then shows three
// logo cards, plays the intro video and goes to the main menu.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/module.h"

namespace game {

inline constexpr const char* kIntroPath = "assets/levels/menu/rm_intro/mod_intro";

class RmIntro : public eng::Module {
 public:
  static constexpr int kCards = 3;
  static constexpr double kFade = 0.8;
  static constexpr double kHold = 2.5;
  static constexpr double kPoll = 1;
  static constexpr double kLogoBigDelay = 24.5;
  static constexpr double kMenuDelay = 0.6;

  struct Card {
    const char* name;
    std::pair<double, double> back;  // pixel size of the background picture
    std::pair<double, double> logo;  // pixel size of the logo picture
  };
  static constexpr std::array<Card, kCards> kCardTable{{
      {"vantor", {1366, 768}, {470, 350}},
      {"mirel", {2, 2}, {624, 241}},
      {"music", {1024, 768}, {1024, 768}},
  }};

  RmIntro();

  void Init();
  void Open();
  void Close();
  void gdprShow();
  void gdprAcceptNextStep();

  // The card steps.
  void UpdateLogoToNextRes();
  void IntroLogoShow();
  void IntroLogoActivate();
  void IntroLogoHide();
  void IntroVideoPlay();
  void IntroVideoEnd(const std::string& mark);

 private:
  void IsGameCanStartTimer();
  void ConsentStep();
  const Card& CurrentCard() const { return kCardTable[static_cast<size_t>(counter_ - 1)]; }

  int counter_ = 0;
  double width_ = 1024;
  double w_ = 1024, h_ = 768;
  // The card's fade-in has not yet activated it (card 3 has two fades).
  bool activation_due_ = false;
  // The video plays and its end step has not run.
  bool video_running_ = false;
};

}  // namespace game
