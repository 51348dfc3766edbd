// Story flashbacks: a story told in numbered steps over the story dialog,
// each with its text and optionally a full-screen video that drifts once it
// has played, a lip-sync video of the speaker, a voice and an effect sound,
// all over looping music. The caller drives the steps. Beside them, timed
// subtitles and voices for cut-scene videos.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace game {

class CommonImpl;

// A name per step: a prefix that the step's number completes, or a list
// with one entry per step; neither for none.
struct StepNames {
  std::optional<std::string> prefix;
  std::optional<std::vector<std::string>> list;
  static StepNames From(const eng::Value& v);
  bool given() const { return prefix || list; }
  // Step n's name: the prefix + n + `suffix`, or the list's entry n;
  // nothing when the list has no entry n.
  std::optional<std::string> For(int n, const std::string& suffix = "") const;
};

struct SubtitleEntry {
  std::optional<std::string> text, voice;
  double show = 0;
  std::optional<double> hide;
  // From [text or false, voice or false, show, hide or false]; nothing
  // for a malformed entry.
  static std::optional<SubtitleEntry> From(const eng::Json& j);
};

class Flashbacks {
 public:
  static constexpr double kLockTime = 0.75;
  static constexpr double kCrossFade = 0.5;
  static constexpr double kSkipDelay = 0.5;
  static constexpr const char* kLock = "flashback";
  static constexpr const char* kMusic = "aud_flashback_mus";
  static constexpr const char* kClick = "aud_flashback_clk";

  explicit Flashbacks(CommonImpl& impl) : impl_(impl) {}

  void Init(const std::string& root, eng::Value func_end, const eng::Value& vid_prefix, const std::string& str_prefix,
            const eng::Value& lip_prefix, int aud_count_dif, const eng::Value& voice_prefix,
            const eng::Value& sfx_prefix);
  void Show(int n, eng::Value next);
  void Hide();

  // The voice of step n's lip-sync video `lip` when no voice is given.
  static std::string VoiceOf(const std::string& lip, const std::string& lip_prefix, const std::string& room_short);

  void SubtitlesStart(const eng::Json& entries);
  void SubtitlesStop();

  // From FlashbackShow until FlashbackHide.
  bool isFlashBackRuning = false;
  const std::vector<int>& played() const { return rec_.played; }
  bool vid_ended() const { return rec_.vid_ended; }

 private:
  struct Record {
    std::string obj_root;
    eng::Value func_end;
    std::optional<std::string> vid_prefix;
    std::string str_prefix;
    std::optional<std::string> lip_prefix;
    int aud_count_dif = 0;
    StepNames voice_prefix, sfx_prefix;
    std::vector<int> played;
    bool vid_ended = false;
  };
  std::string Video(int n) const { return *rec_.vid_prefix + std::to_string(n); }
  std::string Lip(int n) const { return *rec_.lip_prefix + std::to_string(n + rec_.aud_count_dif) + "_voc"; }
  void StepMedia(int n);
  void StepVideo(int n, double t);
  void StepLip(int n, double t);
  static void Drift(const std::string& video);
  static void SetRoomShown(bool on);

  CommonImpl& impl_;
  Record rec_;
  // Entries of the subtitles running, by their timers' numbers.
  size_t subtitles_ = 0;
};

}  // namespace game
