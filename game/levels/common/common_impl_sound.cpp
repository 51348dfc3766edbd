// Sound channels and the music rotation: effects, ambience, voices and
// music by name, the hand-over from one track to the next, the themes of
// hidden-object scenes and mini-games, and the older path-based calls.
#include <algorithm>
#include <array>
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

using eng::SoundChannel;

// Fade lengths by use. The stop fades are defaults, taken when the caller passes no fade of its
// own.
constexpr double kSfxStopAll = 0.5;
constexpr double kSfxStopOne = 0.25;
constexpr double kEnvFadeIn = 0.75;
constexpr double kEnvFadeOut = 1;
constexpr double kEnvRemoveOne = 0.75;
constexpr double kVoiceStop = 0.5;
constexpr double kOlderStop = 0.5;
// Playing time assumed for a track that has no entry in ThemeTimes().
constexpr double kThemeDefault = 120;
constexpr double kHudFade = 0.3;
// Joined with a sound's name, this gives one timer per sound, so ticks of different sounds do not
// block each other.
constexpr const char* kTickPrefix = "tmr_sound_tick_";
constexpr const char* kGetSoundTimer = "tmr_play_get_sound";
constexpr const char* kGetSound = "reserved/aud_get_inv_sfx";
constexpr const char* kOlderRoot = "assets/levels/";

// The rotation's tracks.
constexpr std::array<const char*, 6> kRotation = {"aud_track1_mus_env", "aud_track2_mus_env", "aud_track3_mus_env",
                                                   "aud_track4_mus_env", "aud_track5_mus_env", "aud_track6_mus_env"};

// Seconds each track that may play once lasts.
const std::map<std::string, double>& ThemeTimes() {
  // Built on the first call and then shared. ThemeTime() calls the function twice and compares
  // iterators, which works because both calls return the same map.
  static const std::map<std::string, double> kTimes = {
      {"aud_track1_mus_env", 81},  {"aud_track2_mus_env", 112}, {"aud_track3_mus_env", 70},
      {"aud_track4_mus_env", 90},  {"aud_track5_mus_env", 156}, {"aud_track6_mus_env", 173},
      {"aud_track7_mus_env", 91},  {"aud_track8_mus_env", 126}, {"aud_track9_mus_env", 49},
      {"aud_ho_mus", 143},         {"aud_duelext_mus", 73},     {"aud_tention1_mus", 13.5},
      {"aud_tention2_mus", 19.5},  {"aud_tention3_mus", 38.5},  {"aud_danger1_mus", 51.7},
      {"aud_dramatic1_mus", 59},   {"aud_letter_mus", 25},      {"aud_minitrack1", 12},
      {"aud_minitrack2", 11},      {"aud_maintheme_mus", 75},   {"aud_mg_mus", 69}};
  return kTimes;
}

// The name goes in without an extension; FileCheck() adds ".ogg" itself when it looks for the
// file.
std::string Path(const std::string& name) { return kSoundPath + name; }

// nil and 0 stand for "all".
bool IsAll(const eng::Value& v) { return v.is_nil() || (v.is_number() && v.num() == 0); }

void Play(const std::string& name, SoundChannel ch, bool loop, bool stream, double fade_in) {
  eng::PlaySound(Path(name), ch, loop, stream, fade_in);
}

// Sends a stop for every recorded name, also for those whose flag is already false, and only then
// empties the record, so the loop runs over an unchanged list.
void StopRecorded(SoundRecord& rec, double fade) {
  for (const auto& [name, flag] : rec.entries()) eng::StopSound(Path(name), fade);
  rec.Clear();
}

// The global operations may be called while no CommonImpl exists. They then get a null pointer and
// a log line, and each falls back to its own default result.
SoundService* Service(const char* op) {
  if (CommonImpl* impl = CommonImpl::Get()) return &impl->sound;
  eng::Log(std::string(op) + ": no sound service runs");
  return nullptr;
}

// Without a CommonImpl this is false: a prg_true condition then blocks a sound, while a prg_false
// condition does not.
bool Holds(const eng::Value& requirements) {
  CommonImpl* impl = CommonImpl::Get();
  return impl && impl->CheckRequirements(Requirements::From(requirements));
}

}  // namespace

// --- the record ------------------------------------------------------------------

std::optional<bool> SoundRecord::Get(const std::string& name) const {
  // An empty result means the name has no entry, while false means it has one but was marked as
  // stopped. Env() and Theme() rely on telling "no entry" apart.
  for (const auto& [n, f] : entries_)
    if (n == name) return f;
  return std::nullopt;
}

// Changes an existing entry in place, so a name occurs once at most and entries keep the order in
// which they were first added.
void SoundRecord::Set(const std::string& name, bool flag) {
  for (auto& [n, f] : entries_)
    if (n == name) {
      f = flag;
      return;
    }
  entries_.emplace_back(name, flag);
}

void SoundRecord::Erase(const std::string& name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; }),
                 entries_.end());
}

// --- the service -----------------------------------------------------------------

double SoundService::ThemeTime(const std::string& track) {
  auto it = ThemeTimes().find(track);
  return it == ThemeTimes().end() ? kThemeDefault : it->second;
}

void SoundService::Reset() {
  auto& rt = eng::E().runtime();
  // Stops whole channels instead of recorded names, so music, ambience and voices that never got
  // into the records end too.
  rt.SoundStopChannel(SoundChannel::Music, music_shift_time);
  rt.SoundStopChannel(SoundChannel::Ambience, kEnvFadeOut);
  rt.SoundStopChannel(SoundChannel::Voice, kVoiceStop);
  sfx.Clear();
  env.Clear();
  soundtrack.Clear();
  voice.Clear();
  // BackTheme() refuses to work while either theme flag is on, so both must be off before the
  // rotation can start again.
  SoundHoThemePlaying = SoundMgThemePlaying = false;
  SoundBackThemePlaying.clear();
  SoundBackThemeEnabled = true;
  // The rotation draws from 1 upwards, so 0 matches no track and the next draw is taken as it
  // comes.
  SoundBackThemePlaying_rnd_old = 0;
  SoundEnvInitList.clear();
}

void SoundService::FileCheck(const std::string& name) const {
  // The check runs only in test mode and for a cheater. It just writes a trace, and the caller
  // goes on to play the sound whatever the result.
  if (!eng::E().platform().facts.test_mode || !ld().IsLdCheater()) return;
  if (!eng::E().assets().Resolve(Path(name) + ".ogg")) ld().LogTrace({"ERROR: aud file not exist", name});
}

void SoundService::Sfx(const eng::Value& name, const eng::Value& fade, const eng::Value& strim,
                       const eng::Value& loop) {
  // A music name without fade and strim goes to the music channel as a one-time track.
  // "aud_letter_mus" then plays for its 25 seconds and hands over to the next music. Giving either
  // argument keeps the name on the effect channel, which Vid() makes use of.
  if (name.is_string() && EndsWith(name.str(), "_mus") && fade.is_nil() && strim.is_nil()) {
    ld().LogTrace({"WARNING: SoundTheme run as SFX >> " + name.str()});
    Theme(name, false);
    return;
  }
  // This has to come before the string check, which would reject nil and 0 as missing names.
  if (IsAll(name)) {
    StopRecorded(sfx, fade.is_number() ? fade.num() : kSfxStopAll);
    return;
  }
  if (!name.is_string() || name.str().empty()) {
    eng::Log("SoundSfx: no sound name " + name.debug());
    return;
  }
  const std::string n = name.str();
  // A missing fade and a fade of 0 both give f = 0, but only the given 0 restarts a sound. With
  // 0.5 a recorded sound is cut at once and fades in over 0.5; with -1 or nil nothing is stopped
  // and the fade-in is 0.
  const bool has_fade = fade.is_number();
  const double f = fade.num(0);
  // A fade of -1 plays on top, without a fade-in; another fade restarts it.
  if (has_fade && f >= 0 && sfx.Get(n).value_or(false)) eng::StopSound(Path(n), 0);
  FileCheck(n);
  Play(n, SoundChannel::Effect, loop.truthy(), strim.truthy(), f > 0 ? f : 0);
  // The flag says that the sound was started and not stopped by name. Nothing here clears it when
  // the sound plays out.
  sfx.Set(n, true);
}

// Keeps the entry with a false flag, so a later Sfx() with a fade starts the sound without
// stopping it first. A name that was never played gets an entry as well.
void SoundService::SfxStop(const std::string& name, std::optional<double> fade) {
  eng::StopSound(Path(name), fade.value_or(kSfxStopOne));
  sfx.Set(name, false);
}

void SoundService::Vid(const eng::Value& name, const eng::Value& fade) {
  // Also deletes the hand-over timer, so the rotation cannot start a track over the video, and
  // clears the rotation's current track, without which BackTheme(true) below would return false.
  StopAllMusic();
  eng::Value n = name;
  // A video shares its name with its sound apart from the prefix: "vid_intro" plays "aud_intro".
  if (name.is_string() && StartsWith(name.str(), "vid_")) n = "aud_" + name.str().substr(4);
  // Nil or 0 means the video is over: the rotation is asked to resume, and the Sfx() call below
  // then stops every recorded effect.
  if (IsAll(name)) BackTheme(true);
  Sfx(n, fade, true, {});
}

void SoundService::Env(const eng::Value& name, const eng::Value& add, const eng::Value& prg_true,
                       const eng::Value& prg_false) {
  if (IsAll(name)) {
    StopRecorded(env, kEnvFadeOut);
    return;
  }
  if (!name.is_string()) {
    eng::Log("SoundEnv: no sound name " + name.debug());
    return;
  }
  const std::string n = name.str();
  // Without add, this ambience replaces all the others. The two conditions are not looked at in
  // this mode.
  if (add.is_nil()) {
    // Works on a copy, because Erase() changes the record's own list inside the loop.
    auto entries = env.entries();
    for (const auto& [other, flag] : entries)
      if (other != n) {
        eng::StopSound(Path(other), kEnvFadeOut);
        env.Erase(other);
      }
    // An ambience already on record plays on without a restart, so moving between places that
    // share one leaves no gap.
    if (!env.Get(n)) {
      FileCheck(n);
      Play(n, SoundChannel::Ambience, true, true, kEnvFadeIn);
      env.Set(n, true);
    }
    return;
  }
  // Mode 1 lays the ambience over those already playing. The -1 stands in for a value that is no
  // number, so such a value cannot match.
  if (add.num(-1) == 1) {
    if (env.Get(n).value_or(false)) return;
    // prg_true must hold and prg_false must not; a nil condition is skipped.
    if (!prg_true.is_nil() && !Holds(prg_true)) return;
    if (!prg_false.is_nil() && Holds(prg_false)) return;
    FileCheck(n);
    Play(n, SoundChannel::Ambience, true, true, kEnvFadeIn);
    env.Set(n, true);
    return;
  }
  // Mode 0 takes away just this ambience. It does nothing if the ambience is not on record, so
  // close and open handlers may ask for it freely.
  if (add.is_number() && add.num() == 0) {
    if (!env.Get(n).value_or(false)) return;
    eng::StopSound(Path(n), kEnvRemoveOne);
    env.Erase(n);
    return;
  }
  eng::Log("SoundEnv: add must be 1 or 0, not " + add.debug());
}

void SoundService::EnvInit(const std::string& name, const eng::Value& owners, const eng::Value& prg_true,
                           const eng::Value& prg_false) {
  // Only stores the request. The place events are hooked up when EnvInitAll() runs.
  SoundEnvInitList.push_back({name, owners, prg_true, prg_false});
}

void SoundService::EnvInitAll() {
  // Loops over a copy, so the loop stays valid even if a request is added while the handlers are
  // being registered.
  auto list = SoundEnvInitList;
  for (const auto& d : list) EnvInitNow(d.name, d.owners, d.prg_true, d.prg_false);
}

void SoundService::EnvInitNow(const std::string& name, const eng::Value& owners, const eng::Value& prg_true,
                              const eng::Value& prg_false) {
  // If prg_false holds now, no handlers are registered, so the ambience will not start by itself
  // later. prg_true is left to the handlers, which test both conditions each time they add the
  // sound.
  if (!prg_false.is_nil() && Holds(prg_false)) return;
  std::vector<std::string> places;
  // A list of owners is taken as given, skipping entries that are not strings. The first entry
  // matters, as it becomes the place that plays the sound.
  if (owners.json().is_array()) {
    for (const auto& o : owners.json())
      if (o.is_string()) places.push_back(o.get<std::string>());
  } else if (owners.is_string()) {
    const std::string owner = owners.str();
    places.push_back(owner);
    // A single owner brings its inner places along, behind itself in the list, so they silence the
    // ambience while open. An owner starting with "zz_" stands alone.
    const auto& inner = impl_.smart_hint.inner_places;
    if (auto it = inner.find(owner); it != inner.end() && !StartsWith(owner, "zz_"))
      places.insert(places.end(), it->second.begin(), it->second.end());
  }
  if (places.empty()) {
    eng::Log("SoundEnvInitNow: no owners for " + name);
    return;
  }
  // Both handlers run long after this call returns, so they hold copies of the arguments. They go
  // through the global SoundEnv(), which looks up the service at that moment, and so need no
  // pointer to this object.
  auto add = [name, prg_true, prg_false] { SoundEnv(name, 1, prg_true, prg_false); };
  auto remove = [name] { SoundEnv(name, 0); };
  for (size_t i = 0; i < places.size(); ++i) {
    // The first owner plays it; the others hold it while they are shown.
    impl_.ZRMeventAdd("PreOpenAfter", places[i], i == 0 ? std::function<void()>(add) : remove);
    // With owners A and B, opening A adds the sound and closing A removes it. Opening B removes it
    // and closing B adds it back, if the conditions still hold.
    impl_.ZRMeventAdd("PreCloseAfter", places[i], i == 0 ? std::function<void()>(remove) : add);
  }
}

void SoundService::Voice(const eng::Value& name, const eng::Value& fade) {
  if (IsAll(name)) {
    StopRecorded(voice, fade.is_number() ? fade.num() : kVoiceStop);
    return;
  }
  if (!name.is_string()) {
    eng::Log("SoundVoice: no sound name " + name.debug());
    return;
  }
  // One recorded voice plays at a time: the earlier one fades out over the fixed time, while the
  // caller's fade applies to the new one's start.
  StopRecorded(voice, kVoiceStop);
  FileCheck(name.str());
  Play(name.str(), SoundChannel::Voice, false, true, fade.num(0));
  voice.Set(name.str(), true);
}

// The timer goes first, since its callback would otherwise start a new track after the stop. The
// hidden-object and mini-game flags stay as they are; callers that end such a theme clear them
// beforehand.
void SoundService::StopAllMusic() {
  if (eng::Exists(kThemeTimer)) eng::O(kThemeTimer).del();
  StopRecorded(soundtrack, music_shift_time);
  SoundBackThemePlaying.clear();
}

void SoundService::Theme(const eng::Value& name, const eng::Value& loop) {
  if (IsAll(name)) {
    StopAllMusic();
    return;
  }
  if (!name.is_string()) {
    eng::Log("SoundTheme: no sound name " + name.debug());
    return;
  }
  const std::string n = name.str();
  // Asked again, a track plays on and keeps its hand-over.
  if (soundtrack.Get(n)) return;
  // Repeats part of StopAllMusic() instead of calling it, because BackTheme() sets
  // SoundBackThemePlaying just before it comes here and StopAllMusic() would clear it.
  if (eng::Exists(kThemeTimer)) eng::O(kThemeTimer).del();
  StopRecorded(soundtrack, music_shift_time);
  FileCheck(n);
  // A numeric 0 counts as "no loop", whatever truthy() says about it.
  const bool looping = loop.truthy() && !(loop.is_number() && loop.num() == 0);
  Play(n, SoundChannel::Music, looping, false, music_shift_time);
  soundtrack.Set(n, true);
  // A looping track has no end to hand over from, so it gets no timer.
  if (looping) return;
  // The successor is picked from the flags as they are now. If a one-time track such as
  // "aud_letter_mus" starts during a hidden-object scene, the scene's theme returns, looped, after
  // 25 seconds.
  std::function<void()> next;
  if (SoundHoThemePlaying) {
    // The theme's flag is still on: its track comes back itself.
    next = [] { SoundTheme(kHoTheme, true); };
  } else if (SoundMgThemePlaying) {
    next = [] { SoundTheme(kMgTheme, true); };
  } else if (SoundBackThemeEnabled) {
    // The current track must be cleared first, or BackTheme(true) would take the rotation as
    // running and return false. BackTheme() also checks the flags again when the timer fires.
    next = [] {
      if (SoundService* s = Service("SoundTheme")) {
        s->SoundBackThemePlaying.clear();
        s->BackTheme(true);
      }
    };
  } else {
    // With the rotation disabled and no theme active, the track ends and nothing follows it.
    return;
  }
  ld().StartTimer(kThemeTimer, ThemeTime(n), std::move(next));
  // The rotation never ends by itself: a settle does not wait for it.
  if (eng::Exists(kThemeTimer)) eng::O(kThemeTimer).timer_background();
}

bool SoundService::HoTheme(const eng::Value& play) {
  // Only nil and true start the theme. Every other value, numbers included, goes to the part below
  // that ends it.
  if (play.is_nil() || (play.is_bool() && play.truthy())) {
    // The flag makes a repeated start harmless, so a one-time track playing over the scene is not
    // cut off by it.
    if (!SoundHoThemePlaying) {
      SoundHoThemePlaying = true;
      Theme(kHoTheme, true);
    }
    return true;
  }
  // The order matters. BackTheme() refuses while the flag is on, and it returns false while a
  // rotation track is noted as current, which can still be the case from before the scene until
  // StopAllMusic() clears it.
  SoundHoThemePlaying = false;
  StopAllMusic();
  BackTheme(true);
  return true;
}

// Works as HoTheme() does, but with its own flag and track.
bool SoundService::MgTheme(const eng::Value& play) {
  if (play.is_nil() || (play.is_bool() && play.truthy())) {
    if (!SoundMgThemePlaying) {
      SoundMgThemePlaying = true;
      Theme(kMgTheme, true);
    }
    return true;
  }
  SoundMgThemePlaying = false;
  StopAllMusic();
  BackTheme(true);
  return true;
}

// An empty result means the rotation is disabled or a scene theme has priority, false means it is
// already in the wanted state, and true means it was started or stopped.
std::optional<bool> SoundService::BackTheme(const eng::Value& play) {
  if (!SoundBackThemeEnabled || SoundHoThemePlaying || SoundMgThemePlaying) return std::nullopt;
  const bool start = play.is_nil() || play.truthy();
  if (start && !SoundBackThemePlaying.empty()) return false;
  if (!start && SoundBackThemePlaying.empty()) return false;
  // Needed for a start as well: it ends music that was started by name and empties the soundtrack
  // record, so Theme() does not return early.
  StopAllMusic();
  if (!start) return true;
  int r = eng::RandInt(1, static_cast<int>(kRotation.size()));
  // Avoids playing a track twice in a row by moving on to the next: a repeated 3 becomes 4, and a
  // repeated 6 becomes 6 % 6 + 1 = 1.
  if (r == SoundBackThemePlaying_rnd_old) r = r % static_cast<int>(kRotation.size()) + 1;
  SoundBackThemePlaying_rnd_old = r;
  // The draw counts from 1 and the array from 0. The name is stored before Theme() runs, so the
  // rotation counts as running from here on.
  SoundBackThemePlaying = kRotation[static_cast<size_t>(r - 1)];
  Theme(SoundBackThemePlaying, false);
  return true;
}

// Plays nothing itself; it tells the caller whether a tick is due. The timer does no work when it
// ends: its existence is the lock, so calls for the same name get false until it is gone.
bool SoundService::SfxTick(const std::string& name, double t) {
  const std::string timer = kTickPrefix + name;
  if (eng::Exists(timer)) return false;
  ld().StartTimer(timer, t, [] {});
  return true;
}

void SoundService::GetSound() {
  if (eng::Exists(kGetSoundTimer)) return;
  // The zero-length timer merges calls: while it exists, further calls return at once, so several
  // items taken together give one sound. This sound is not put into the sfx record, so stopping
  // all effects leaves it alone.
  ld().StartTimer(kGetSoundTimer, 0, [] {});
  FileCheck(kGetSound);
  Play(kGetSound, SoundChannel::Effect, false, false, 0);
}

// --- the older path-based calls ----------------------------------------------------

void SoundService::PlayAudio(const std::string& type, const std::string& path, int loop, double fade) {
  // Maps the type to its list of started paths. Effects have no list, which is why "sfx" is let
  // through separately below.
  std::vector<std::string>* list = type == "env" ? &impl_.audio.env
                                   : type == "mus" ? &impl_.audio.mus
                                   : type == "voc" ? &impl_.audio.voc
                                                   : nullptr;
  if (type != "sfx" && !list) {
    eng::Log("PlayAudio: unknown type " + type);
    return;
  }
  // A looping sound that is already listed plays on. For music this also skips the StopAllMus()
  // further down, which would cut it off.
  if (list && loop == 1 && std::find(list->begin(), list->end(), path) != list->end()) return;
  const std::string full = kOlderRoot + path;
  if (type == "sfx") {
    eng::PlaySound(full, SoundChannel::Effect, loop == 1, false, fade);
    return;
  }
  // Must happen before the new path is listed, or the new track would be stopped with the rest. It
  // covers only music started through PlayAudio(), not the tracks of Theme().
  if (type == "mus") StopAllMus();
  const SoundChannel ch = type == "env" ? SoundChannel::Ambience : type == "mus" ? SoundChannel::Music
                                                                                 : SoundChannel::Voice;
  eng::PlaySound(full, ch, loop == 1, false, fade);
  // The list cannot be null here: effects and unknown types have already returned.
  list->push_back(path);
}

namespace {
// An empty keep stops every path. Otherwise paths equal to keep play on and stay listed. The
// survivors are gathered apart and moved in at the end, so the list does not change while it is
// being read.
void StopAllOf(std::vector<std::string>& list, const std::string& keep) {
  std::vector<std::string> kept;
  for (const std::string& p : list) {
    if (!keep.empty() && p == keep) {
      kept.push_back(p);
      continue;
    }
    eng::StopSound(kOlderRoot + p, kOlderStop);
  }
  list = std::move(kept);
}
}  // namespace

void SoundService::StopAllMus(const std::string& keep) { StopAllOf(impl_.audio.mus, keep); }
void SoundService::StopAllEnv(const std::string& keep) { StopAllOf(impl_.audio.env, keep); }

// --- ducking and the HUD fade ------------------------------------------------------

// A second duck keeps the first saved volumes, and a restore without a duck
// leaves the volumes alone.
void SoundService::VolumeFadingOn() {
  if (impl_.volume_fade) return;
  auto& vol = eng::E().display().volume;
  const int mus = static_cast<int>(SoundChannel::Music);
  const int voc = static_cast<int>(SoundChannel::Voice);
  const int amb = static_cast<int>(SoundChannel::Ambience);
  const double m = vol[mus], v = vol[voc], e = vol[amb];
  impl_.dialog_soundtrack = m;
  impl_.dialog_voice = v;
  impl_.dialog_env = e;
  // Set before the early return below, so a later VolumeFadingOff() always has a matching state.
  // If nothing was lowered, it writes the same volumes back.
  impl_.volume_fade = true;
  // If music or voice is this quiet or muted, the player's levels are left alone.
  if (m <= 0.15 || v <= 0.15) return;
  double nm = m, nv = v, ne = e;
  // The smaller the voice's lead over the music, the deeper the music is cut. With all three at
  // 0.8 the lead is 0, giving voice 0.7, music 0.2 and ambience 0.6. With voice and ambience at 1
  // and music at 0.4 the lead is 0.6, giving voice 0.8, music 0.3 and ambience 0.6.
  if (v - m < 0.3) {
    nv = 0.7;
    nm = 0.2;
    if (v - e < 0.3) ne = 0.6;
  } else if (v - m < 0.9) {
    nv = 0.8;
    nm = 0.3;
    if (v - e < 0.9) ne = 0.6;
  }
  vol[mus] = nm;
  vol[voc] = nv;
  vol[amb] = ne;
}

void SoundService::VolumeFadingOff() {
  if (!impl_.volume_fade) return;
  auto& vol = eng::E().display().volume;
  vol[static_cast<int>(SoundChannel::Music)] = impl_.dialog_soundtrack;
  vol[static_cast<int>(SoundChannel::Voice)] = impl_.dialog_voice;
  vol[static_cast<int>(SoundChannel::Ambience)] = impl_.dialog_env;
  impl_.volume_fade = false;
}

void SoundService::InterfaceSetVisible(bool visible) {
  for (const char* w :
       {"int_inventory", "int_button_hint", "int_button_map", "int_button_menu", "int_button_guide", "int_helper"}) {
    eng::Obj o(w);
    if (!o.exists()) continue;
    // Input switches at once rather than after the fade, so a button that is fading out no longer
    // reacts.
    o.input(visible);
    // Visibility is only ever switched on here. Switching it off when hiding would cut the fade
    // short, so a hidden widget simply ends at alpha 0.
    if (visible) o.visible(true);
    // Starts from the current alpha, so a reversal halfway does not jump: a widget caught at 0.4
    // goes from 0.4 to 1.
    o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {kHudFade, 0, {visible ? 1.0 : 0.0}}});
  }
}

// --- the global operations -----------------------------------------------------------

void SoundSfx(const eng::Value& name, const eng::Value& fade, const eng::Value& strim, const eng::Value& loop) {
  if (SoundService* s = Service("SoundSfx")) s->Sfx(name, fade, strim, loop);
}
void SoundSfxStop(const std::string& name, std::optional<double> fade) {
  if (SoundService* s = Service("SoundSfxStop")) s->SfxStop(name, fade);
}
// Goes straight to the runtime and leaves the sfx record unchanged, so it works without a sound
// service.
void SoundSfxPause(const std::string& name, bool status) { eng::E().runtime().SoundPause(Path(name), status); }
void SoundVid(const eng::Value& name, const eng::Value& fade) {
  if (SoundService* s = Service("SoundVid")) s->Vid(name, fade);
}
void SoundEnv(const eng::Value& name, const eng::Value& add, const eng::Value& prg_true, const eng::Value& prg_false) {
  if (SoundService* s = Service("SoundEnv")) s->Env(name, add, prg_true, prg_false);
}
void SoundEnvInit(const std::string& name, const eng::Value& owners, const eng::Value& prg_true,
                  const eng::Value& prg_false) {
  if (SoundService* s = Service("SoundEnvInit")) s->EnvInit(name, owners, prg_true, prg_false);
}
void SoundVoice(const eng::Value& name, const eng::Value& fade) {
  if (SoundService* s = Service("SoundVoice")) s->Voice(name, fade);
}
void SoundTheme(const eng::Value& name, const eng::Value& loop) {
  if (SoundService* s = Service("SoundTheme")) s->Theme(name, loop);
}
bool SoundHoTheme(const eng::Value& play) {
  SoundService* s = Service("SoundHoTheme");
  // Without a service the answer is true, the same value HoTheme() gives in every case.
  return s ? s->HoTheme(play) : true;
}
bool SoundMgTheme(const eng::Value& play) {
  SoundService* s = Service("SoundMgTheme");
  return s ? s->MgTheme(play) : true;
}
bool SoundIsPlaying(const std::string& name) { return eng::SoundPlaying(Path(name)); }
bool SoundSfxTick(const std::string& name, double t) {
  SoundService* s = Service("SoundSfxTick");
  // Without a service no tick is ever due.
  return s && s->SfxTick(name, t);
}
std::optional<bool> SoundBackTheme(const eng::Value& play) {
  SoundService* s = Service("SoundBackTheme");
  return s ? s->BackTheme(play) : std::nullopt;
}
void PlayGetSound() {
  if (SoundService* s = Service("PlayGetSound")) s->GetSound();
}

// --- the same code for textual calls ---------------------------------------------------

void CommonImpl::DefineSoundOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Turns a value that is no number into "not given", so SfxStop() applies its own default of 0.25
  // instead of a fade of 0.
  auto opt = [](const Value& v) { return v.is_number() ? std::optional<double>(v.num()) : std::nullopt; };
  Def("SoundSfx", [](const Args& a) -> Value {
    SoundSfx(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3));
    return {};
  });
  Def("SoundSfxStop", [opt](const Args& a) -> Value {
    SoundSfxStop(Arg(a, 0).str(), opt(Arg(a, 1)));
    return {};
  });
  Def("SoundSfxPause", [](const Args& a) -> Value {
    SoundSfxPause(Arg(a, 0).str(), Arg(a, 1).truthy());
    return {};
  });
  Def("SoundVid", [](const Args& a) -> Value {
    SoundVid(Arg(a, 0), Arg(a, 1));
    return {};
  });
  Def("SoundEnv", [](const Args& a) -> Value {
    SoundEnv(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3));
    return {};
  });
  Def("SoundEnvInit", [](const Args& a) -> Value {
    SoundEnvInit(Arg(a, 0).str(), Arg(a, 1), Arg(a, 2), Arg(a, 3));
    return {};
  });
  // This handler and the others that capture this work on this object's own sound service, so they
  // must not be called after it is gone. The rest find the service anew on each call.
  Def("SoundEnvInitAll", [this](const Args&) -> Value {
    sound.EnvInitAll();
    return {};
  });
  Def("SoundEnvInitNow", [this](const Args& a) -> Value {
    sound.EnvInitNow(Arg(a, 0).str(), Arg(a, 1), Arg(a, 2), Arg(a, 3));
    return {};
  });
  Def("SoundVoice", [](const Args& a) -> Value {
    SoundVoice(Arg(a, 0), Arg(a, 1));
    return {};
  });
  Def("SoundTheme", [](const Args& a) -> Value {
    SoundTheme(Arg(a, 0), Arg(a, 1));
    return {};
  });
  Def("SoundHoTheme", [](const Args& a) -> Value { return SoundHoTheme(Arg(a, 0)); });
  Def("SoundMgTheme", [](const Args& a) -> Value { return SoundMgTheme(Arg(a, 0)); });
  Def("SoundIsPlaying", [](const Args& a) -> Value { return SoundIsPlaying(Arg(a, 0).str()); });
  Def("SoundSfxTick", [](const Args& a) -> Value { return SoundSfxTick(Arg(a, 0).str(), Arg(a, 1).num(0)); });
  Def("SoundBackTheme", [](const Args& a) -> Value {
    auto r = SoundBackTheme(Arg(a, 0));
    // Keeps the three results apart for textual callers: a refusal becomes nil, not false.
    return r ? Value(*r) : Value();
  });
  Def("SoundFileCheck", [this](const Args& a) -> Value {
    sound.FileCheck(Arg(a, 0).str());
    return {};
  });
  Def("PlayGetSound", [](const Args&) -> Value {
    PlayGetSound();
    return {};
  });
  Def("PlayAudio", [this](const Args& a) -> Value {
    // The fade is read from index 4; index 3 is passed over.
    sound.PlayAudio(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).integer(0), Arg(a, 4).num(0));
    return {};
  });
  Def("StopAllMus", [this](const Args& a) -> Value {
    sound.StopAllMus(Arg(a, 0).str());
    return {};
  });
  Def("StopAllEnv", [this](const Args& a) -> Value {
    sound.StopAllEnv(Arg(a, 0).str());
    return {};
  });
  Def("InterfaceSetVisible", [](const Args& a) -> Value {
    // Only an explicit false hides the interface. Nil, 0 and any other value show it.
    SoundService::InterfaceSetVisible(!(Arg(a, 0).is_bool() && !Arg(a, 0).truthy()));
    return {};
  });
}

}  // namespace game
