// The extras screen `rm_extra`: a row of main buttons, each opening one of
// seven sections over the screen (concept art, soundtrack, wallpapers, the
// bonus-chapter entry, the two replay lists, screensavers), the exports of
// the galleries through the common message box, and the ways into play: the
// replays of single scenes and the chapter entries.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/module.h"

namespace game {

inline constexpr const char* kExtraPath = "assets/levels/menu/rm_extra/mod_extra";
inline constexpr const char* kExtraContent = "assets/levels/menu/rm_extra/content/";

class RmExtra : public eng::Module {
 public:
  struct Section {
    const char* name;
    int count;           // pictures or tracks; 0 for none
    bool indexed;        // a gallery or list with a current index
    const char* action;  // the action button's text name
    const char* box;     // the action's message box, "" for none
  };
  static constexpr int kSections = 7;
  static constexpr int kTracks = 5;
  static constexpr double kFade = 0.3;
  static constexpr std::array<double, 3> kTitleColor = {0.239, 0.776, 0.807};

  // The sections by number (1 to 7).
  static const std::array<Section, kSections>& Sections();
  // The ten main buttons that get a label and the loupe cursor.
  static bool Labelled(const std::string& button);

  // Reads the lists' positions and adds the message-box types.
  RmExtra();
  static RmExtra* Get();

  void Init();
  void PreOpen();
  void Open();
  void PreClose();

  void UpdateExtraScr(const eng::Value& n);
  void CloseExtraScr(const eng::Value& n);
  void ActivateExtraScr(const eng::Value& on, const eng::Value& obj);
  // Pages section n's gallery or list by a step of 1 or -1.
  void Page(int n, const eng::Value& step);

  void PlayExtraTrack(const eng::Value& n, bool from_button);
  void PauseExtraTrack(const eng::Value& n);

  // Opens an export's message box.
  void Export(const std::string& box);
  void SetScreensaver();

  void ButtonMouseEnter(const std::string& b);
  void ButtonMouseLeave(const std::string& b);

  void Exit();
  void AchDown();
  void ButtonAchievments();
  void Collectibles();

  void ShowWithoutAnim(const std::string& text_id, double x, double y, const std::string& suffix);
  static std::string GetObjectLastName(const std::string& name);

  // --- the replay lists and the chapter entries ---
  void MgHoUpdate();
  static std::string rm2prg(const std::string& scene);
  void PlayList(int n);
  void PlayExtra(const std::string& type);
  void go_back(const eng::Value& keep);

  // The current index of section n (1 for sections without one).
  int Current(int n) const;
  int track() const { return track_; }
  bool playing() const { return playing_; }

  std::optional<int> active_screen;

 private:
  struct Door {
    const char* anim;
    const char* open;
    const char* close;
    bool hover = false;
  };
  void AddMessageBoxTypes();
  void MakeLabels();
  void PrepareSection(int n);
  void PreparePictures(int n);
  // The export of the shown picture or track, when the left button is clicked.
  void RunExport(const std::string& box);
  void DoorRequest(Door& d, bool open);
  void TrackLook(int n, bool playing);
  static std::string SectionName(int n);
  static std::optional<int> SectionNumber(const eng::Value& n);
  static std::string ListScene(int n, int position);

  std::array<int, kSections + 1> current_{};
  int track_ = 1;
  bool playing_ = false;
  bool labels_made_ = false;
  Door door_ho_{"anm_extra_ho", "door_ho1", "door_ho2"};
  Door door_col_{"anm_extra_col", "door_collect1", "door_collect2"};
};

}  // namespace game
