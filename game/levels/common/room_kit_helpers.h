// The room kit's small pieces: lists made from braced lists, the lasting
// looks a step puts, and the helpers the forms and hand-written actions
// share (locks, sounds, callbacks, zoom-ins, fades, scenery).
#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/held_lock.h"
#include "game/levels/common/kit_name.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/event_queue.h"

namespace game {
class CmnHub;
class CommonImpl;
class SubroomTable;
}  // namespace game

namespace game::kit {

// Text helpers the kit's files share: a name without its prefix, and the
// run's copy of parts joined (a Name lasts the run).
std::string_view WithoutPrefix(std::string_view s, std::string_view prefix);
Name Joined(std::initializer_list<std::string_view> parts);

// A list made from a braced list by moving its elements in (a vector's own
// braced form copies each one out of its initializer_list). Small lists
// take their elements by value, so that an element may be braced itself.
template <class T>
class List : public std::vector<T> {
 public:
  List() = default;
  // A vector only by its own type: a braced element must never pick it.
  template <class V>
    requires std::same_as<std::remove_cvref_t<V>, std::vector<T>>
  List(V&& items) : std::vector<T>(std::forward<V>(items)) {}
  List(T a) { Fill(std::move(a)); }
  List(T a, T b) { Fill(std::move(a), std::move(b)); }
  List(T a, T b, T c) { Fill(std::move(a), std::move(b), std::move(c)); }
  List(T a, T b, T c, T d) { Fill(std::move(a), std::move(b), std::move(c), std::move(d)); }
  template <class... A>
    requires(sizeof...(A) > 4 && (std::same_as<std::remove_cvref_t<A>, T> && ...))
  List(A&&... items) {
    Fill(std::forward<A>(items)...);
  }

 private:
  template <class... A>
  void Fill(A&&... items) {
    this->reserve(sizeof...(A));
    (this->push_back(std::forward<A>(items)), ...);
  }
};

// A lasting look that a handler puts, set absolutely so that the live action
// and a level load's replay agree.
struct Look {
  enum Kind { On, Off, Show, Hide, Appear, Delete, Frame, Tag, Alpha, Z, Input, Exit, Angle };
  Kind kind = On;
  Name obj{};
  Name text{};     // Frame: the sequence; Tag: the tag
  double value = 0;     // Frame: the frame; Alpha, Z, Input, Angle: the value
  Requirements when{};    // set only once these are all done (none: always)
  Requirements unless{};  // and not once these are all done (none: never)
};
using Looks = List<Look>;

// Visible, active and taking input / none of them.
inline Look On(Name obj) { return {Look::On, obj, {}, 0, {}, {}}; }
inline Look Off(Name obj) { return {Look::Off, obj, {}, 0, {}, {}}; }
// An exit opened: on, and its "_focus" glow starts its pulse.
inline Look Exit(Name gate) { return {Look::Exit, gate, {}, 0, {}, {}}; }
inline Look Show(Name obj) { return {Look::Show, obj, {}, 0, {}, {}}; }
inline Look Hide(Name obj) { return {Look::Hide, obj, {}, 0, {}, {}}; }
// Visible and active, its input left as it is.
inline Look Appear(Name obj) { return {Look::Appear, obj, {}, 0, {}, {}}; }
inline Look Delete(Name obj) { return {Look::Delete, obj, {}, 0, {}, {}}; }
inline Look Frame(Name obj, Name seq, int frame) { return {Look::Frame, obj, seq, double(frame), {}, {}}; }
// The sequence's last frame: the engine shows it for any frame past the end.
inline Look Held(Name obj, Name seq) { return Frame(obj, seq, 999); }
inline Look Tag(Name obj, Name tag) { return {Look::Tag, obj, tag, 0, {}, {}}; }
inline Look Alpha(Name obj, double a) { return {Look::Alpha, obj, {}, a, {}, {}}; }
inline Look Z(Name obj, double z) { return {Look::Z, obj, {}, z, {}, {}}; }
inline Look Input(Name obj, bool on) { return {Look::Input, obj, {}, on ? 1.0 : 0.0, {}, {}}; }
// Turned to `a` radians (a posed pick-up's pose).
inline Look Angle(Name obj, double a) { return {Look::Angle, obj, {}, a, {}, {}}; }
// Looks that wait for other steps, or hold only until they are done.
inline Look When(Requirements when, Look look) {
  look.when = std::move(when);
  return look;
}
inline Look Unless(Requirements unless, Look look) {
  look.unless = std::move(unless);
  return look;
}
Looks When(const Requirements& when, Looks looks);
Looks Unless(const Requirements& unless, Looks looks);
// Appends the second list to the first (a list made for it is moved in).
Looks operator+(Looks a, const std::vector<Look>& b);
Looks operator+(Looks a, Looks&& b);

// Small steps the forms and hand-written actions share: the full-screen
// input lock, an action sound through the sound module, and a callback after
// `time` seconds (0: at the next update).
void Lock(int on);
void Sfx(const std::string& name);
// Whether the event is done in the current progress, by its record's flag:
// the one question every place asks of a single event. A missing record
// reads as not done, with a trace line (a list of events: CheckRequirements).
bool Done(const std::string& event);
void After(double time, std::function<void()> f);
// A callback at the next update, as the sequences wait for one.
void Later(std::function<void()> f);
// The HUD widgets that make way for a cut-scene, or come back after it.
void CutSceneWidgets(bool shown);
// Small object steps every place repeats; each does nothing on a missing
// object.
void Tip(const std::string& tutorial);  // offers the tutorial's first tip
void Attach(const std::string& obj, const std::string& parent);
void LightOn(const std::string& glow);  // an opened exit's glow pulses
void Loop(const std::string& obj, const std::string& seq);
void Mirror(const std::string& obj);  // the picked sprite flies mirrored
void Del(const std::string& obj);
// A press on the object as its own handler takes it (a click passed on).
void Press(const std::string& obj);
// Closes a game's small zoom-in by its overlay, only while it is open: the
// overlay's press toggles, and a win reached with the zoom already shut (a
// direct call, a click that closed it) must not open it over the place.
void CloseGameZoom(const std::string& overlay);
// A game's win takes its HUD buttons away, with the win sound or muted where
// the win plays its own; its small zoom-in, when named, shuts by its overlay.
void WinButtons(const std::string& game, bool muted, const std::string& overlay = {});
// A zoom-in's table for this level load, each hook (PreOpen, Open,
// PreClose, Close) empty but those the place sets on it, before or after;
// null, with a trace line, without the zoom-in layer.
SubroomTable* ZoomIn(const std::string& zz);
void BareZoomIns(std::initializer_list<const char*> zzs);
// Closes the zoom-in shown, while it is `zz` when one is named; nothing when
// none is shown. The gate named is hidden first, shown or not.
void CloseZoom(const std::string& zz = {}, const std::string& gate = {});
// Turns the object to its angle as seen from `place` (an ancestor), so that
// it keeps its look once a flight takes it out of its turned parents.
void TurnAsIn(const std::string& obj, const std::string& place);
void SetAlpha(const std::string& obj, double a);
// A compound item: added to the bar, opened by a click there, never dragged.
void NotDraggable(const std::string& item, const std::string& from);
// Shows a flashback's steps 1 to `count` in turn, each continue the next and
// the last one `end`; `before` runs ahead of each step. The steps hold each
// other weakly: the caller keeps the answer until the flashback ends.
std::shared_ptr<void> FlashbackSteps(int count, std::function<void()> end, std::function<void(int)> before = {});
// Fades the object's alpha over `time`, then runs `end`; a missing object
// only ends, at the next update.
void Fade(const std::string& obj, double from, double to, double time, std::function<void()> end = {});
// The view leaning in on a spot of a room and back: the room moves by
// (dx, dy) and grows to `scale` in 0.4 s, holds `hold` s, comes back in
// 0.4 s, then `end` runs; a missing room only ends, at the next update.
struct Lean {
  double dx = 0, dy = 0;
  double scale = 1.1;
  double hold = 1.0;
};
void LeanIn(const std::string& room, Lean lean, std::function<void()> end = {});

// A scenery set: the videos (one or several) that take turns on one spot,
// looping between two points of the story. Every place names its sets by
// this form alone, for its declaration, for the stages and refusals that
// stand in for a set, and for its own calls: the service always gets the
// set as a list, so that the playing video hangs under the set's root (a
// bare name would stay wherever the scene left it, often under nothing).
// The operations are the service's, without the story's conditions.
class VideoSet {
 public:
  VideoSet() = default;
  VideoSet(std::initializer_list<std::string> videos) : videos_(videos) {}
  explicit VideoSet(std::vector<std::string> videos) : videos_(std::move(videos)) {}
  bool empty() const { return videos_.empty(); }
  const std::vector<std::string>& videos() const { return videos_; }
  // The list the service keys the set by.
  eng::Value Key() const;
  void Play(bool keep_current = false) const;
  void Pause() const;
  void Continue() const;
  void Detach() const;
  void Hide(double time = 0.5) const;
  void Show(double time = 0.5, std::optional<double> alpha = {}) const;

 private:
  std::vector<std::string> videos_;
};

// A place's declaration of a scenery set, in its Init: the place that owns
// it (its zoom-ins pause it), where its videos hang ("": the owner), its
// sound by video ("" for none; one sound serves them all), the random gap
// after each play, the events after which it runs and those after which it
// stops for good (none: never), and random extra sounds, one with each play.
struct Scenery {
  VideoSet set{};
  Name owner{};
  Name root{};
  std::vector<std::string> sounds{};
  double gap_min = 0, gap_max = 0;
  std::vector<std::string> after{};
  std::vector<std::string> until{};
  std::vector<std::string> random_sounds{};
};
void Declare(const Scenery& scenery);

// A story room's lifecycle operations: those given run, the others and
// Load answer nothing.
struct Lifecycle {
  std::function<void()> init{}, pre_open{}, open{}, pre_close{}, close{};
};
void DefLifecycle(eng::Module& room, Lifecycle ops);
// The zoom-in shown, else the room: where the HUD's reset and skip land.
std::string ShownPlace();

void Apply(const Look& look);
void Apply(const std::vector<Look>& looks);
bool Due(const Requirements& when, const Requirements& unless);

}  // namespace game::kit
