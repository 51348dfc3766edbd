// Story flashbacks over the story dialog, timed subtitles of cut-scene
// videos, and the object-tree listing of the debug trace.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/sceneload.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/flashback.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

constexpr const char* kDialogBody = "obj_int_dialog_story";
constexpr const char* kContinue = "obj_int_dialog_story_continue";
// The subtitle's number, counted from 1, is appended to both names; SubtitlesStop rebuilds them to
// find the timers.
constexpr const char* kSubtitleShow = "tmr_video_subtitle_voc_show_";
constexpr const char* kSubtitleHide = "tmr_video_subtitle_voc_hide_";

// nil, false and "" name nothing.
std::optional<std::string> Named(const eng::Value& v) {
  if (!v.is_string() || v.str().empty()) return std::nullopt;
  return v.str();
}

std::string ShownRoom() { return eng::CallIf("room", "GetCurrent").str(); }

// Fades an object's alpha over `t`, the end key with `code`.
void Fade(const std::string& obj, double from, double to, double t, int code, eng::Handler end = {}) {
  if (!eng::Exists(obj)) return;
  eng::O(obj).animate(eng::ch::kAlpha, {{0, 0, {from}}, {t, code, {to}}}, std::move(end));
}

// A previous step's video or lip-sync video goes out of the picture.
void Detach(const std::string& obj) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  o.video_stop();
  o.detach();
}

}  // namespace

// A non-empty string becomes a prefix, an array becomes a list with one name per step, and other
// values leave both unset.
StepNames StepNames::From(const eng::Value& v) {
  StepNames s;
  if (v.is_string() && !v.str().empty()) s.prefix = v.str();
  if (v.json().is_array()) {
    s.list.emplace();
    // An element that is no string is kept as "" so the later names hold their places: in {"a",
    // false, "c"}, step 3 still finds "c".
    for (const eng::Json& e : v.json()) s.list->push_back(e.is_string() ? e.get<std::string>() : std::string());
  }
  return s;
}

// A prefix is built up, so "aud_x_" with step 3 and "_voc" gives "aud_x_3_voc". A list name is
// returned as written, without the suffix. Steps count from 1, and n >= 1 is tested first because
// step 0 would otherwise index in front of the list.
std::optional<std::string> StepNames::For(int n, const std::string& suffix) const {
  if (prefix) return *prefix + std::to_string(n) + suffix;
  if (list && n >= 1 && static_cast<size_t>(n) <= list->size() && !(*list)[static_cast<size_t>(n - 1)].empty())
    return (*list)[static_cast<size_t>(n - 1)];
  return std::nullopt;
}

// Reads [text, voice, show, hide]. Only the show time is required; a text or voice that is no
// string and a hide time that is no number are left unset.
std::optional<SubtitleEntry> SubtitleEntry::From(const eng::Json& j) {
  if (!j.is_array() || j.size() < 3 || !j[2].is_number()) return std::nullopt;
  SubtitleEntry e;
  if (j[0].is_string()) e.text = j[0].get<std::string>();
  if (j[1].is_string()) e.voice = j[1].get<std::string>();
  e.show = j[2].get<double>();
  if (j.size() > 3 && j[3].is_number()) e.hide = j[3].get<double>();
  return e;
}

// --- flashbacks ------------------------------------------------------------------

void Flashbacks::Init(const std::string& root, eng::Value func_end, const eng::Value& vid_prefix,
                      const std::string& str_prefix, const eng::Value& lip_prefix, int aud_count_dif,
                      const eng::Value& voice_prefix, const eng::Value& sfx_prefix) {
  // A fresh record also drops the list of played steps, from which Hide works out what to delete.
  // Init therefore belongs before the first Show of a flashback, not between its steps.
  rec_ = Record();
  rec_.obj_root = root;
  rec_.func_end = std::move(func_end);
  rec_.vid_prefix = Named(vid_prefix);
  rec_.str_prefix = str_prefix;
  rec_.lip_prefix = Named(lip_prefix);
  rec_.aud_count_dif = aud_count_dif;
  rec_.voice_prefix = StepNames::From(voice_prefix);
  rec_.sfx_prefix = StepNames::From(sfx_prefix);
  eng::CallIf("int_blackbartext", "Hide");
}

// Shows step n: the dialog gets its text key and the handlers, StepMedia starts the pictures and
// voice, and a timer later hides the room behind them and frees the clicks. The running flag is
// set first because that timer reads it.
void Flashbacks::Show(int n, eng::Value next) {
  isFlashBackRuning = true;
  impl_.LockCustom(kLock, 1);
  SoundTheme(kMusic, true);
  eng::CallIf("interface", "DialogStoryShow",
              {rec_.obj_root, rec_.str_prefix + std::to_string(n), std::move(next), rec_.func_end, kSkipDelay});
  StepMedia(n);
  // Taken by value, since another Init may replace the record before the timer fires.
  const bool videos = rec_.vid_prefix.has_value();
  impl_.StartTimer("", kLockTime, [videos] {
    CommonImpl* impl = CommonImpl::Get();
    if (!impl) return;
    // An end that came first has given the room back already.
    if (videos && impl->flashbacks.isFlashBackRuning) SetRoomShown(false);
    impl->LockCustom(kLock, 0);
  }, false);
}

void Flashbacks::StepMedia(int n) {
  // The step must be listed before its video starts: the last entry stands for the step on screen,
  // and the video's end handler compares itself with it. Hide later deletes by this list.
  rec_.played.push_back(n);
  // The cross-fade waits for the previous step's video to have ended.
  const double t = !rec_.vid_prefix || rec_.vid_ended ? kCrossFade : 0;
  rec_.vid_ended = false;
  if (rec_.vid_prefix) StepVideo(n, t);
  if (rec_.lip_prefix) StepLip(n, t);
}

void Flashbacks::StepVideo(int n, double t) {
  SoundSfxStop(kClick);
  SoundSfx(kClick);
  const std::string video = Video(n), previous = Video(n - 1);
  if (!eng::Exists(video)) {
    eng::Log("FlashbackShow: no video " + video);
    // With no video to wait for, the step counts as ended, so the next one may cross-fade.
    rec_.vid_ended = true;
    // Nothing fades in over the previous step's video: it goes at once.
    Detach(previous);
    return;
  }
  eng::Obj v(video);
  if (eng::Exists(rec_.obj_root))
    v.attach(eng::O(rec_.obj_root));
  else
    eng::Log("FlashbackShow: no root " + rec_.obj_root + " for " + video);
  // The handler looks the CommonImpl up again when it runs and holds only the step number and
  // name, so nothing dangles if the level has gone meanwhile.
  v.video_play([n, video] {
    CommonImpl* impl = CommonImpl::Get();
    // Only the video of the step on screen counts; an earlier one has gone.
    if (!impl || impl->flashbacks.played().empty() || impl->flashbacks.played().back() != n) return;
    impl->flashbacks.rec_.vid_ended = true;
    // A short push from scale 2 to 2.05 leads into Drift, which goes on from there.
    if (eng::Exists(video))
      eng::O(video).animate(eng::ch::kScale, {{0, 0, {2, 2}}, {1, 0, {2.05, 2.05}}}, [video] { Drift(video); });
  });
  // The previous video stays in place until the new one has reached full alpha, so no gap opens
  // between them.
  Fade(video, 0, 1, t, 0, [previous] { Detach(previous); });
}

// Slow random movement of a finished video. Each round starts from the present scale and position
// and calls Drift again at its end; Detach breaks the chain by taking the parent away.
void Flashbacks::Drift(const std::string& video) {
  // Until the video has left the picture.
  if (!eng::Exists(video) || !eng::O(video).parent().exists()) return;
  eng::Obj v(video);
  // A round lasts 4 to 5, ends at a scale of 2.05 to 2.15 and within 25 of (512, 384) on each
  // axis.
  const double t = eng::RandInt(4000, 5000) / 1000.0;
  const double s = eng::RandInt(2050, 2150) / 1000.0;
  const double x = 512 + eng::RandInt(-25, 25), y = 384 + eng::RandInt(-25, 25);
  v.animate(eng::ch::kScale, {{0, 3, {v.scale_x(), v.scale_y()}}, {t, 3, {s, s}}});
  // Both animations share t, but only this one carries the handler; a handler on each would double
  // the number of chains every round.
  v.animate(eng::ch::kPos, {{0, 3, {v.x(), v.y()}}, {t, 3, {x, y}}}, [video] { Drift(video); });
}

void Flashbacks::StepLip(int n, double t) {
  const std::string lip = Lip(n), previous = Lip(n - 1);
  if (eng::Exists(lip)) {
    eng::Obj l(lip);
    if (eng::Exists(kDialogBody)) l.attach(eng::O(kDialogBody));
    l.pos(eng::O(kContinue).x() - 110, 220).z(33);
    l.video_play();
  } else {
    eng::Log("FlashbackShow: no lip-sync video " + lip);
  }
  // The voice does not depend on the lip-sync video being there. With voice names given, a step
  // that has none becomes "none" and stays silent; without them the name is derived from the
  // video's.
  std::string voice;
  if (rec_.voice_prefix.given())
    voice = rec_.voice_prefix.For(n, "_voc").value_or("none");
  else
    voice = VoiceOf(lip, *rec_.lip_prefix, ShortName(ShownRoom()));
  if (voice != "none") SoundVoice(voice);
  if (std::optional<std::string> sfx = rec_.sfx_prefix.For(n); sfx && *sfx != "none") SoundSfx(*sfx);
  if (!rec_.vid_prefix) t = kCrossFade;
  Fade(lip, 0, 1, t, 2);
  // If both steps resolve to the same object, fading out the "previous" one would detach the video
  // that has just been started.
  if (previous != lip) Fade(previous, 1, 0, t, 1, [previous] { Detach(previous); });
}

// Turns a video name into its voice name: in room "hall", "vid_hall_vid_ann_1" becomes
// "aud_ann_1". If the video belongs to another room, that room is taken from the second word of
// lip_prefix. When neither fits, the video's own name is returned.
std::string Flashbacks::VoiceOf(const std::string& lip, const std::string& lip_prefix, const std::string& room_short) {
  const std::string own = "vid_" + room_short + "_vid";
  if (!room_short.empty() && StartsWith(lip, own)) return "aud" + lip.substr(own.size());
  std::vector<std::string> parts = CommonImpl::StringDivide(lip_prefix);
  if (parts.size() > 1) {
    const std::string other = "vid_" + parts[1] + "_vid";
    if (StartsWith(lip, other)) return "aud" + lip.substr(other.size());
  }
  return lip;
}

void Flashbacks::SetRoomShown(bool on) {
  const std::string room = ShownRoom();
  if (room.empty() || !eng::Exists(room)) return;
  eng::O(room).visible(on).active(on).input(on);
}

void Flashbacks::Hide() {
  // Cleared before anything else, so a Show timer that is still pending does not hide the room
  // again.
  isFlashBackRuning = false;
  impl_.LockCustom(kLock, 1);
  // Show hides the room only for flashbacks with videos, so only those need it brought back.
  if (rec_.vid_prefix) SetRoomShown(true);
  eng::CallIf("interface", "DialogStoryHide");
  SoundVoice(0);
  SoundVid(0);
  SoundSfx(0);
  SoundTheme(0);
  SoundBackTheme(true);
  // The names are collected now because the record may belong to a new flashback by the time the
  // timer fires. A step played twice is listed twice; the existence test in the timer absorbs
  // that.
  std::vector<std::string> gone;
  for (int n : rec_.played) {
    if (rec_.vid_prefix) gone.push_back(Video(n));
    if (rec_.lip_prefix) gone.push_back(Lip(n));
  }
  impl_.StartTimer("", kLockTime, [gone] {
    for (const std::string& o : gone)
      if (eng::Exists(o)) eng::O(o).del();
    if (CommonImpl* impl = CommonImpl::Get()) impl->LockCustom(kLock, 0);
  }, false);
}

// --- subtitles ---------------------------------------------------------------------

void Flashbacks::SubtitlesStart(const eng::Json& entries) {
  // The former set goes first, even when the new argument turns out to be no list.
  SubtitlesStop();
  if (!entries.is_array()) {
    eng::Log("VideoSubtitleVocStart: no list of subtitles");
    return;
  }
  // Malformed entries are counted too, as timer numbers follow the position in the list;
  // SubtitlesStop skips the numbers that have no timer.
  subtitles_ = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    std::optional<SubtitleEntry> e = SubtitleEntry::From(entries[i]);
    if (!e) {
      eng::Log("VideoSubtitleVocStart: subtitle " + number + " is malformed: " + entries[i].dump());
      continue;
    }
    impl_.StartTimer(kSubtitleShow + number, e->show, [text = e->text, voice = e->voice] {
      if (text) eng::CallIf("interface", "DialogVideoSubtitleShow", {*text});
      if (voice) SoundVoice(*voice);
    }, false);
    // Both times count from the start of the list, not from each other: show 2 and hide 5 keep a
    // subtitle up for 3. Without a hide time no hide timer is made.
    if (e->hide)
      impl_.StartTimer(kSubtitleHide + number, *e->hide,
                       [] { eng::CallIf("interface", "DialogVideoSubtitleHide"); }, false);
  }
}

void Flashbacks::SubtitlesStop() {
  for (size_t i = 1; i <= subtitles_; ++i)
    for (const char* timer : {kSubtitleShow, kSubtitleHide}) {
      const std::string name = timer + std::to_string(i);
      if (eng::Exists(name)) eng::O(name).del();
    }
  subtitles_ = 0;
}

// --- operations --------------------------------------------------------------------

namespace {

// One line per object of the tree, depth first, with the asked properties.
void ShowObjTree(const std::string& root, const std::vector<std::string>& props) {
  std::vector<std::pair<std::string, int>> stack{{root, 0}};
  while (!stack.empty()) {
    // The pair is copied out, because pop_back destroys the element on the stack.
    auto [obj, depth] = stack.back();
    stack.pop_back();
    eng::Json d = eng::DescribeObject(eng::E(), obj);
    if (!d.is_object()) {
      eng::Log("ShowObjTree: no object " + obj);
      continue;
    }
    std::string line;
    for (int i = 0; i < depth; ++i) line += "| ";
    line += obj;
    for (const std::string& p : props) line += " " + p + " = " + (d.contains(p) ? d[p].dump() : std::string("nil"));
    eng::Log(line);
    if (!d.contains("children") || !d["children"].is_array()) continue;
    const eng::Json& kids = d["children"];
    // Children are pushed last to first, so the first child is popped and printed first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (it->is_string()) stack.emplace_back(it->get<std::string>(), depth + 1);
  }
}

}  // namespace

void CommonImpl::DefineFlashbackOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("FlashbackInit", [this](const Args& a) -> Value {
    flashbacks.Init(Arg(a, 0).str(), Arg(a, 1), Arg(a, 2), Arg(a, 3).str(), Arg(a, 4), Arg(a, 5).integer(0),
                    Arg(a, 6), Arg(a, 7));
    return {};
  });
  Def("FlashbackShow", [this](const Args& a) -> Value {
    flashbacks.Show(Arg(a, 0).integer(1), Arg(a, 1));
    return {};
  });
  Def("FlashbackHide", [this](const Args&) -> Value {
    flashbacks.Hide();
    return {};
  });
  // Read through a function, so scripts see the flag as it is at the moment of asking.
  DefField("isFlashBackRuning", [this] { return Value(flashbacks.isFlashBackRuning); });
  Def("VideoSubtitleVocStart", [this](const Args& a) -> Value {
    flashbacks.SubtitlesStart(Arg(a, 0).json());
    return {};
  });
  Def("VideoSubtitleVocStop", [this](const Args&) -> Value {
    flashbacks.SubtitlesStop();
    return {};
  });
  Def("ShowObjTree", [](const Args& a) -> Value {
    std::vector<std::string> props;
    // The properties may be one name or a list of names; elements that are no strings are dropped.
    if (Arg(a, 1).is_string()) props.push_back(Arg(a, 1).str());
    if (Arg(a, 1).json().is_array())
      for (const eng::Json& p : Arg(a, 1).json())
        if (p.is_string()) props.push_back(p.get<std::string>());
    ShowObjTree(Arg(a, 0).str(), props);
    return {};
  });
}

}  // namespace game
