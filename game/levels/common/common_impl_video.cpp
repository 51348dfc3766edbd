// Scenery videos: declared by rooms, installed as lifecycle hooks of their
// places once the level has loaded, and driven by rooms as the story goes.

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/scenery_video.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

constexpr int kGapChannel = 7;  // the gap is an angle animation from 0 to 0

// A string gives a list of one, an array gives one entry per element, and other values give an
// empty list. An element that isn't a string becomes "" instead of being dropped, so positions
// still match: ["a", false, "b"] gives "a", "", "b", and OwnSound can pair sound 3 with video 3.
std::vector<std::string> Names(const eng::Value& v) {
  std::vector<std::string> out;
  if (v.is_string()) out.push_back(v.str());
  if (v.json().is_array()) {
    out.reserve(v.json().size());
    for (const eng::Json& e : v.json())
      out.push_back(e.is_string() ? e.get_ref<const std::string&>() : std::string());
  }
  return out;
}

// Tests a list in place: the requirement takes it for the test and gives it back.
bool AllDone(const CommonImpl& impl, std::vector<std::string>& list) {
  // The member `list` must stay declared before `r`, which is initialised from it. The destructor
  // runs after the result has been computed, so the caller's list is whole again on every way out.
  struct Lent {
    std::vector<std::string>& list;
    Requirements r{std::move(list)};
    ~Lent() { list = std::move(r.events); }
  } lent{list};
  return impl.CheckRequirements(lent.r);
}

// Nil and false mean that there is no condition at all. An empty array is a condition that is
// present and still gets tested.
std::optional<std::vector<std::string>> List(const eng::Value& v) {
  if (v.is_nil() || (v.is_bool() && !v.truthy())) return std::nullopt;
  return Names(v);
}

}  // namespace

// The hooks_ store is not cleared here: lambdas installed by InitNow hold pointers into it.
void SceneryVideos::Reset() {
  list_.clear();
  order_.clear();
  paused_.clear();
  retired_.clear();
}

std::string SceneryVideos::Key(const eng::Value& video) {
  if (video.is_string()) return video.str();
  const eng::Json& j = video.json();
  // A list of one names the same set as its video alone: the room declares
  // it as a list (its root takes the video), the kit names it by the video.
  if (j.is_array() && j.size() == 1 && j[0].is_string()) return j[0].get<std::string>();
  // The JSON text is the key, so the order of names counts: ["a","b"] and ["b","a"] are two
  // different sets.
  return j.dump();
}

VidConditions SceneryVideos::Conditions(const eng::Value& prg_true, const eng::Value& prg_false) {
  return {List(prg_true), List(prg_false)};
}

const SceneryVideos::Entry* SceneryVideos::Find(const std::string& key) const {
  auto it = list_.find(key);
  return it == list_.end() ? nullptr : &it->second;
}

SceneryVideos::Entry* SceneryVideos::Get(const std::string& key, const char* op) {
  auto it = list_.find(key);
  if (it == list_.end()) {
    eng::Log(std::string(op) + ": no scenery video " + key);
    return nullptr;
  }
  return &it->second;
}

// Running is refused when prg_true fails the check or when prg_false passes it. An absent list
// refuses nothing.
bool SceneryVideos::MayRun(const VidConditions& c) const {
  if (c.prg_true && !impl_.CheckRequirements(Requirements(*c.prg_true))) return false;
  if (c.prg_false && impl_.CheckRequirements(Requirements(*c.prg_false))) return false;
  return true;
}

// `now` counts from 1, and 0 means that the set has not been looked at yet. Asking for the current
// video turns 0 into 1, so code that needs to know about the first look must read `now` before
// calling this.
std::string SceneryVideos::Current(Entry& e) {
  if (e.now == 0) e.now = 1;
  return e.videos.empty() ? "" : e.videos[static_cast<size_t>(e.now - 1)];
}

// A single sound serves all the videos of the set. With several, the sound at now - 1 belongs to
// the video on show: now = 2 takes sfx[1], and a video beyond the end of the list is silent.
std::string SceneryVideos::OwnSound(const Entry& e) const {
  if (e.sfx.empty()) return "";
  if (!e.list || e.sfx.size() == 1) return e.sfx.front();
  size_t i = static_cast<size_t>(std::max(e.now, 1) - 1);
  return i < e.sfx.size() ? e.sfx[i] : "";
}

std::string SceneryVideos::RootOf(const Entry& e) const {
  if (!e.root.empty()) return e.root;
  return e.owners.empty() ? "" : e.owners.front();
}

void SceneryVideos::Init(const eng::Value& video, const eng::Value& owners, const eng::Value& sfx,
                         const eng::Value& delay, const eng::Value& prg_true, const eng::Value& prg_false,
                         const eng::Value& sfx_rnd, const std::string& root) {
  Entry e;
  e.videos = Names(video);
  e.list = !video.is_string();
  // An empty set is never recorded. Play and the root hook index `videos` without a test and rely
  // on this.
  if (e.videos.empty()) {
    eng::Log("VidStaticInit: no video " + video.debug());
    return;
  }
  e.owners = Names(owners);
  e.owners_list = !owners.is_string();
  e.sfx = Names(sfx);
  const eng::Json& d = delay.json();
  // Only a pair of numbers changes the default gap. The ends are put in order because Play passes
  // them to RandInt as low and high: [3, 1] becomes 1 to 3.
  if (d.is_array() && d.size() == 2 && d[0].is_number() && d[1].is_number()) {
    e.t_min = d[0].get<double>();
    e.t_max = d[1].get<double>();
    if (e.t_min > e.t_max) std::swap(e.t_min, e.t_max);
  }
  // A missing prg_true may become an empty list, but prg_false has to keep "absent" apart from
  // "empty": InitNow retires the set when a prg_false that is present passes.
  e.prg_true = List(prg_true).value_or(std::vector<std::string>{});
  e.prg_false = List(prg_false);
  e.sfx_rnd = Names(sfx_rnd);
  e.root = root;
  std::string key = Key(video);
  auto it = list_.find(key);
  if (it == list_.end()) {
    order_.push_back(key);
    list_.emplace(std::move(key), std::move(e));
  } else {
    // A repeated declaration replaces the whole entry, including its current number and remembered
    // root, but keeps its first position in order_.
    it->second = std::move(e);
  }
}

void SceneryVideos::InitAll() {
  auto keys = order_;
  for (const std::string& key : keys) InitNow(key);
}

void SceneryVideos::InitNow(const std::string& key) {
  Entry* e = Get(key, "VidStaticInitNow");
  if (!e) return;
  if (e->prg_false && AllDone(impl_, *e->prg_false)) {
    // From here until Reset, Play and Detach ignore the key. The return below also leaves the set
    // without hooks.
    retired_.insert(key);
    // Past its story at the load: a video that the scene shows leaves it,
    // since no hook will ever play or take it away.
    for (const std::string& v : e->videos)
      if (eng::Exists(v)) {
        eng::O(v).video_stop();
        eng::O(v).detach();
      }
    return;
  }
  // A lone owner given as a string also takes in its zz_ inner places, so that opening one of them
  // pauses the video. An owner "rm" with inner places "zz_a" and "inv_b" ends up with {"rm",
  // "zz_a"}. An owner list is taken as declared.
  if (!e->owners_list && e->owners.size() == 1) {
    const auto& inner = impl_.smart_hint.inner_places;
    // Read before the first place joins the owners.
    const std::string& owner = e->owners.front();
    auto it = inner.find(owner);
    if (!owner.starts_with("zz_") && !owner.starts_with("inv_complex_") && it != inner.end())
      for (const std::string& place : it->second)
        if (place.starts_with("zz_")) e->owners.push_back(place);
  }
  if (e->owners.empty()) {
    eng::Log("VidStaticInitNow: no owners for " + key);
    return;
  }
  // One copy of the key and the conditions for all the hooks of the set.
  const Hook* h = &hooks_.emplace_back(Hook{key, e->Registered()});
  const std::string& first = e->owners.front();
  // Puts the first video of a list under its root before the first look. This hook is added ahead
  // of the DrawCheck one, whose call to Current can turn `now` from 0 to 1 and make the test here
  // fail.
  if (e->list && AllDone(impl_, e->prg_true))
    impl_.ZRMeventAdd("PreOpenBefore", first, [this, h] {
      Entry* en = Get(h->key, "VidStatic");
      if (!en || en->now != 0) return;
      const std::string root = RootOf(*en);
      if (eng::Exists(en->videos.front()) && eng::Exists(root)) eng::O(en->videos.front()).attach(eng::O(root));
    });
  impl_.ZRMeventAdd("PreOpenBefore", first, [this, h] { DrawCheck(h->key); });
  impl_.ZRMeventAdd("OpenBefore", first, [this, h] { Continue(h->key, h->c); });
  impl_.ZRMeventAdd("PreCloseBefore", first, [this, h] { Pause(h->key, h->c); });
  // The other owners work the opposite way from the first: opening one pauses the set, and closing
  // it lets the set go on.
  for (size_t i = 1; i < e->owners.size(); ++i) {
    impl_.ZRMeventAdd("PreOpenBefore", e->owners[i], [this, h] { Pause(h->key, h->c); });
    impl_.ZRMeventAdd("CloseBefore", e->owners[i], [this, h] { Continue(h->key, h->c); });
  }
}

// Looks the key up directly instead of through Get, so a set that is gone is passed over without a
// log line.
void SceneryVideos::DrawCheck(const std::string& key) {
  auto it = list_.find(key);
  if (it == list_.end()) return;
  Entry& e = it->second;
  if (!MayRun(e.Registered())) return;
  const std::string cur = Current(e);
  if (eng::Exists(cur) && eng::O(cur).w() < 1) ResetVideo(key, e.Registered());
}

// One turn of the loop: choose a video, start it with its sounds, and at its end wait for the gap
// and call Play again with keep false. The conditions are checked anew each turn, so the loop ends
// by itself once the story has moved past them.
void SceneryVideos::Play(const std::string& key, const VidConditions& c, bool keep) {
  Entry* e = Get(key, "VidStaticPlay");
  if (!e || retired_.count(key) || !MayRun(c)) return;
  // Has to be read before Current, which would turn the 0 into 1.
  const bool first_look = e->now == 0;
  const std::string cur = Current(*e);
  // The first look shows video 1, and `keep` repeats the current one. Otherwise the draw covers
  // the whole list, so the same video may come up twice running.
  if (e->list && !first_look && !keep) e->now = eng::RandInt(1, static_cast<int>(e->videos.size()));
  const std::string next = e->videos[static_cast<size_t>(e->now - 1)];
  // RandInt works on whole numbers, so the gap is drawn in hundredths: 0.5 to 1.25 becomes a draw
  // from 50 to 125, and 80 gives 0.8.
  const double gap = eng::RandInt(static_cast<int>(std::lround(e->t_min * 100)),
                                  static_cast<int>(std::lround(e->t_max * 100))) /
                     100.0;
  if (eng::Exists(cur)) eng::O(cur).video_stop();
  if (!e->sfx_rnd.empty()) {
    e->sfx_rnd_now = e->sfx_rnd[static_cast<size_t>(eng::RandInt(0, static_cast<int>(e->sfx_rnd.size()) - 1))];
    eng::CallIf("common_impl", "SoundSfx", {e->sfx_rnd_now});
  }
  if (next != cur) {
    if (eng::Exists(cur)) eng::O(cur).detach();
    if (eng::Exists(next)) eng::O(next).video_stop();
  }
  if (!eng::Exists(next)) {
    eng::Log("VidStaticPlay: no video object " + next);
    return;
  }
  eng::Obj video(next);
  // A parent remembered by Detach is used once and then forgotten. Without one, only a list is
  // attached to its root; a single video stays where it is.
  if (!e->root_last.empty()) {
    if (eng::Exists(e->root_last)) video.attach(eng::O(e->root_last));
    e->root_last.clear();
  } else if (e->list) {
    const std::string root = RootOf(*e);
    if (eng::Exists(root)) video.attach(eng::O(root));
  }
  const std::string own = OwnSound(*e);
  if (!own.empty()) {
    SoundSfxStop(own, 0);
    if (!SoundIsPlaying(own)) eng::CallIf("common_impl", "SoundSfx", {own});
  }
  // Everything is captured by value because the callback runs after this call has returned. The
  // object is looked up again by name, since it may be gone by then.
  video.video_play([this, key, c, next, gap] {
    if (!eng::Exists(next)) return;
    eng::O(next).animate(kGapChannel, {{0, 0, {0}}, {gap, 0, {0}}}, [this, key, c] { Play(key, c, false); });
  });
}

void SceneryVideos::Pause(const std::string& key, const VidConditions& c) {
  Entry* e = Get(key, "VidStaticPause");
  if (!e || !MayRun(c)) return;
  const std::string cur = Current(*e);
  // The mark tells Continue that there is something to resume.
  paused_.insert(cur);
  // Stopping the gap animation keeps its end callback from starting the next video while the set
  // is paused.
  if (eng::Exists(cur)) eng::O(cur).stop_animation(kGapChannel);
  for (const std::string& s : {OwnSound(*e), e->sfx_rnd_now})
    if (!s.empty()) SoundSfxPause(s, true);
  if (eng::Exists(cur)) eng::O(cur).video_pause();
}

// A pause in the gap, or a reset by the draw check, leaves a finished
// video: the loop starts again, so that a room entered again shows its
// videos running.
void SceneryVideos::Continue(const std::string& key, const VidConditions& c) {
  Entry* e = Get(key, "VidStaticContinue");
  if (!e || !MayRun(c)) return;
  const std::string cur = Current(*e);
  // A video without a mark has nothing to resume, so the loop starts with a fresh turn.
  if (!Marked(cur)) {
    Play(key, c);
    return;
  }
  for (const std::string& s : {OwnSound(*e), e->sfx_rnd_now})
    if (!s.empty()) SoundSfxPause(s, false);
  if (!eng::Exists(cur)) return;
  eng::Obj video(cur);
  if (video.video_paused()) video.video_resume();
  // A running gap counts as a live loop, because its animation shows up as Angle. Without that
  // test a second loop would start beside the first. `keep` makes the restart use the same video.
  if (!video.video_playing() && !video.animating(eng::Prop::Angle)) Play(key, c, true);
}

void SceneryVideos::ResetVideo(const std::string& key, const VidConditions& c) {
  Entry* e = Get(key, "VidStaticReset");
  if (!e || !MayRun(c)) return;
  const std::string cur = Current(*e);
  if (eng::Exists(cur)) eng::O(cur).stop_animation(kGapChannel);
  for (const std::string& s : {OwnSound(*e), e->sfx_rnd_now})
    if (!s.empty()) SoundSfxStop(s, 0.25);
  // Forgotten so that a later Pause or Continue doesn't act on a sound that has been stopped.
  e->sfx_rnd_now.clear();
  if (eng::Exists(cur)) eng::O(cur).video_stop();
}

void SceneryVideos::Detach(const std::string& key) {
  Entry* e = Get(key, "VidStaticDetach");
  if (!e || retired_.count(key)) return;
  // The reset comes first because a gap left running would end in Play, which attaches the video
  // again.
  ResetVideo(key);
  const std::string cur = Current(*e);
  if (!eng::Exists(cur)) return;
  eng::Obj video(cur);
  e->root_last = video.parent().exists() ? video.parent().name() : "";
  video.detach();
}

void SceneryVideos::Attach(const std::string& key) {
  Entry* e = Get(key, "VidStaticAttach");
  if (!e) return;
  const std::string cur = Current(*e);
  if (!eng::Exists(cur)) return;
  eng::Obj video(cur);
  // The parent remembered by Detach wins over the root of a list. The video is left opaque and
  // stopped; starting it is up to Play or Continue.
  std::string to = e->root_last;
  e->root_last.clear();
  if (to.empty() && e->list) to = RootOf(*e);
  if (!to.empty() && eng::Exists(to)) video.attach(eng::O(to));
  video.alpha(1);
  video.video_stop();
}

void SceneryVideos::Hide(const std::string& key, double time) {
  Entry* e = Get(key, "VidStaticHide");
  if (!e) return;
  const std::string cur = Current(*e);
  if (!eng::Exists(cur)) return;
  // The fade starts from the present alpha, so a video already at 0.4 goes from 0.4 to 0 without a
  // jump.
  const double from = eng::O(cur).alpha();
  Pause(key);
  eng::O(cur).animate(eng::ch::kAlpha, {{0, 0, {from}}, {time, 1, {0}}});
}

void SceneryVideos::Show(const std::string& key, double time, std::optional<double> alpha) {
  Entry* e = Get(key, "VidStaticShow");
  if (!e) return;
  // Play comes before the fade because it may attach the video again; `keep` brings back the same
  // video that Hide faded.
  Play(key, {}, true);
  const std::string cur = Current(*e);
  if (!eng::Exists(cur)) return;
  eng::Obj video(cur);
  video.animate(eng::ch::kAlpha, {{0, 0, {alpha.value_or(video.alpha())}}, {time, 2, {1}}});
}

void CommonImpl::DefineVideoOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Reads prg_true at `from` and prg_false right after it, so Play takes them from arguments 1 and
  // 2 and `keep` from 3.
  auto cond = [](const Args& a, size_t from) { return SceneryVideos::Conditions(Arg(a, from), Arg(a, from + 1)); };
  Def("VidStaticInit", [this](const Args& a) -> Value {
    videos.Init(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4), Arg(a, 5), Arg(a, 6), Arg(a, 7).str());
    return {};
  });
  Def("VidStaticInitAll", [this](const Args&) -> Value { return videos.InitAll(), Value(); });
  Def("VidStaticInitNow", [this](const Args& a) -> Value { return videos.InitNow(SceneryVideos::Key(Arg(a, 0))), Value(); });
  Def("VidStaticPlay", [this, cond](const Args& a) -> Value {
    return videos.Play(SceneryVideos::Key(Arg(a, 0)), cond(a, 1), Arg(a, 3).truthy()), Value();
  });
  Def("VidStaticPause",
      [this, cond](const Args& a) -> Value { return videos.Pause(SceneryVideos::Key(Arg(a, 0)), cond(a, 1)), Value(); });
  Def("VidStaticContinue", [this, cond](const Args& a) -> Value {
    return videos.Continue(SceneryVideos::Key(Arg(a, 0)), cond(a, 1)), Value();
  });
  Def("VidStaticReset", [this, cond](const Args& a) -> Value {
    return videos.ResetVideo(SceneryVideos::Key(Arg(a, 0)), cond(a, 1)), Value();
  });
  Def("VidStaticDetach", [this](const Args& a) -> Value { return videos.Detach(SceneryVideos::Key(Arg(a, 0))), Value(); });
  Def("VidStaticAttach", [this](const Args& a) -> Value { return videos.Attach(SceneryVideos::Key(Arg(a, 0))), Value(); });
  Def("VidStaticHide", [this](const Args& a) -> Value {
    return videos.Hide(SceneryVideos::Key(Arg(a, 0)), Arg(a, 1).num(0.5)), Value();
  });
  Def("VidStaticShow", [this](const Args& a) -> Value {
    std::optional<double> alpha;
    // Without a number the value stays unset, and Show fades from the alpha the video has.
    if (Arg(a, 2).is_number()) alpha = Arg(a, 2).num();
    return videos.Show(SceneryVideos::Key(Arg(a, 0)), Arg(a, 1).num(0.5), alpha), Value();
  });
}

}  // namespace game
