// The game's sound service: sounds by name below the sound root on four
// channels, the record of what it started, and the music rotation. The
// free functions are the global sound operations; `common_impl` offers the
// same code under the same names to textual calls.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/value.h"

namespace game {

inline constexpr const char* kSoundPath = "assets/levels/common/audio/";
inline constexpr const char* kThemeTimer = "tmr_sound_theme";
inline constexpr const char* kHoTheme = "aud_ho_mus";
inline constexpr const char* kMgTheme = "aud_mg_mus";

// Arguments that may be nil or 0 ("stop all") are values.
void SoundSfx(const eng::Value& name, const eng::Value& fade = {}, const eng::Value& strim = {},
              const eng::Value& loop = {});
void SoundSfxStop(const std::string& name, std::optional<double> fade = {});
void SoundSfxPause(const std::string& name, bool status);
void SoundVid(const eng::Value& name, const eng::Value& fade = {});
void SoundEnv(const eng::Value& name, const eng::Value& add = {}, const eng::Value& prg_true = {},
              const eng::Value& prg_false = {});
void SoundEnvInit(const std::string& name, const eng::Value& owners, const eng::Value& prg_true = {},
                  const eng::Value& prg_false = {});
void SoundVoice(const eng::Value& name, const eng::Value& fade = {});
void SoundTheme(const eng::Value& name, const eng::Value& loop = {});
bool SoundHoTheme(const eng::Value& play = {});
bool SoundMgTheme(const eng::Value& play = {});
bool SoundIsPlaying(const std::string& name);
bool SoundSfxTick(const std::string& name, double t = 0);
// Start (nil or true) or stop (false) the background rotation: whether it
// changed, or nothing while the rotation is frozen.
std::optional<bool> SoundBackTheme(const eng::Value& play = {});
void PlayGetSound();

// An insertion-ordered record of sound names and their flags.
class SoundRecord {
 public:
  std::optional<bool> Get(const std::string& name) const;
  void Set(const std::string& name, bool flag);
  void Erase(const std::string& name);
  void Clear() { entries_.clear(); }
  const std::vector<std::pair<std::string, bool>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, bool>> entries_;
};

class CommonImpl;

class SoundService {
 public:
  explicit SoundService(CommonImpl& impl) : impl_(impl) {}
  // A new level: fresh records; what the last level left on the music,
  // ambience and voice channels stops, so two tracks never play at once.
  void Reset();

  // `SoundPlays`.
  SoundRecord sfx, env, soundtrack, voice;

  // Music state.
  static constexpr double music_shift_time = 2;
  bool SoundHoThemePlaying = false;
  bool SoundMgThemePlaying = false;
  std::string SoundBackThemePlaying;  // "" when unset
  bool SoundBackThemeEnabled = true;
  int SoundBackThemePlaying_rnd_old = 0;  // 0 before the first pick

  struct EnvDeclaration {
    std::string name;
    eng::Value owners, prg_true, prg_false;
  };
  std::vector<EnvDeclaration> SoundEnvInitList;

  void Sfx(const eng::Value& name, const eng::Value& fade, const eng::Value& strim, const eng::Value& loop);
  void SfxStop(const std::string& name, std::optional<double> fade);
  void Vid(const eng::Value& name, const eng::Value& fade);
  void Env(const eng::Value& name, const eng::Value& add, const eng::Value& prg_true, const eng::Value& prg_false);
  void EnvInit(const std::string& name, const eng::Value& owners, const eng::Value& prg_true,
               const eng::Value& prg_false);
  void EnvInitAll();
  void EnvInitNow(const std::string& name, const eng::Value& owners, const eng::Value& prg_true,
                  const eng::Value& prg_false);
  void Voice(const eng::Value& name, const eng::Value& fade);
  void Theme(const eng::Value& name, const eng::Value& loop);
  bool HoTheme(const eng::Value& play);
  bool MgTheme(const eng::Value& play);
  std::optional<bool> BackTheme(const eng::Value& play);
  bool SfxTick(const std::string& name, double t);
  void GetSound();
  void FileCheck(const std::string& name) const;

  // The older path-based calls (paths below "assets/levels/").
  void PlayAudio(const std::string& type, const std::string& path, int loop, double fade);
  void StopAllMus(const std::string& keep = "");
  void StopAllEnv(const std::string& keep = "");

  // The character dialog's ducking of music and ambience under the voices.
  void VolumeFadingOn();
  void VolumeFadingOff();
  // Fades the main HUD widgets out (false) or in.
  static void InterfaceSetVisible(bool visible);

  // How long a one-shot track plays before the next music takes over.
  static double ThemeTime(const std::string& track);

 private:
  void StopAllMusic();
  CommonImpl& impl_;
};

}  // namespace game
