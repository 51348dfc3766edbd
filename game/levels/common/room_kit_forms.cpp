// The room kit's forms: a step's sound and stages, the tables and the usual steps' builders.
#include "game/levels/common/room_kit_forms.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/kept_text.h"
#include "engine/kept_value.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/common_impl_hints.h"
#include "game/levels/common/sound.h"
#include "game/levels/common/story_order.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game::kit {

namespace {

using eng::Args;
using eng::Value;

}  // namespace

// Builds the kit's stages, steps and tables as plain values; nothing here plays, locks or marks
// anything. A stage builder sets its kind and the fields it was given, and the rest keep Play's
// defaults. A step builder derives the zone and object names from the event and place, then moves
// the caller's parts in. Sound::For makes its name only when asked, so a step's sound follows the
// event passed then, and a silent one gives "".
std::string Sound::For(const std::string& event) const {
  switch (kind_) {
    case Usual: return "aud_" + event;
    case Named: return name_.str();
    case Silent: break;
  }
  return "";
}

Play Pause(double time, std::function<void()> before) {
  Play p;
  p.kind = Play::Pause;
  p.wait = time;
  p.before = std::move(before);
  return p;
}

Play FadeTo(Name obj, double from, double to, double time) {
  Play p;
  p.kind = Play::Fading;
  p.obj = obj;
  p.from = from;
  p.to = to;
  p.wait = time;
  return p;
}

Play VideoAt(Name video, Name sound, Name spot, VideoSet replaces) {
  Play p;
  p.kind = Play::Video;
  p.obj = video;
  p.sound = sound;
  p.spot = spot;
  p.replaces = std::move(replaces);
  return p;
}

Play InDialog(Name video, Name sound, VideoSet replaces) {
  // The empty spot leaves the video unattached to any named object; only `dialog` sets this stage
  // apart from VideoAt's.
  Play p = VideoAt(video, sound, {}, std::move(replaces));
  p.dialog = true;
  return p;
}

Play CloseZoomIn(double wait) {
  Play p;
  p.kind = Play::Closing;
  p.wait = wait;
  return p;
}

Play CloseZoomInThen() {
  Play p = CloseZoomIn();
  // A negative wait can't be mistaken for a delay: CloseZoomIn's default 0 already means going on
  // after no time.
  p.wait = -1;
  return p;
}

void Either(std::vector<Step>& steps, const std::vector<std::string>& events) {
  int group = 0;
  // The new number is one above the highest in use: groups 0, 1 and 2 give 3, and a list with none
  // gives 1, since 0 means ungrouped. Only the steps in this list are compared.
  for (const Step& s : steps) group = std::max(group, s.either);
  ++group;
  for (Step& s : steps)
    if (std::find(events.begin(), events.end(), s.event) != events.end()) s.either = group;
}

Table RoomTable(Name room) {
  Table t;
  t.place = Place::Room;
  t.module = room;
  t.room = room;
  t.bound = room;
  // Most places hold a few steps: room for them up front spares the moves of
  // a list that grows one step at a time.
  t.steps.reserve(4);
  return t;
}

Table ZoomInTable(Name room, Name zz, Name gate) {
  Table t = RoomTable(room);
  // The room, module and bound set by RoomTable stay, so the handlers still run with the parent
  // room.
  t.place = Place::ZoomIn;
  t.zz = zz;
  t.zz_gate = gate;
  return t;
}

Table ViewTable(Name module, std::string_view item, std::vector<Step> steps) {
  Table t;
  t.place = Place::View;
  t.module = module;
  t.room = "inv_complex_inv";
  // For the item "crown" the view is "inv_complex_crown" and its gate "inv_crown".
  t.zz = Joined({"inv_complex_", item});
  t.zz_gate = Joined({"inv_", item});
  t.bound = kInstant;
  t.steps = std::move(steps);
  return t;
}

Step FirstEntry(std::string_view room) {
  Step s;
  s.event = Joined({"opn_", ShortName(std::string(room))});
  s.form = Form::Open;
  return s;
}

namespace {
// The parts every form takes.
void Put(Step& s, Parts p) {
  // All four lists are replaced, even by empty ones, so whatever a builder set in them before this
  // call is lost.
  s.needs = std::move(p.needs);
  s.begins = std::move(p.begins);
  s.looks = std::move(p.looks);
  s.opens = std::move(p.opens);
}

// A use's or a click's step, its zone given.
Step Action(Form form, Name event, Name zone, ActionParts p) {
  Step s;
  s.event = event;
  s.form = form;
  s.zone = zone;
  s.anim = p.anim;
  s.seq = p.seq;
  s.sound = std::move(p.sound);
  Put(s, {.needs = std::move(p.needs), .begins = std::move(p.begins), .looks = std::move(p.looks),
          .opens = std::move(p.opens)});
  return s;
}

// A click's zone: "gfx_" plus the place's short name, "_", the event and "_zone".
Name ClickZone(Name event, std::string_view place) { return Joined({"gfx_", place, "_", event, "_zone"}); }
}  // namespace

Step PickUp(Name event, Name reward, std::string_view place, Parts parts) {
  Step s;
  s.event = event;
  // "get_crown" in "hall" gives the word "crown", the zone "gfx_hall_crown" and the object
  // "spr_hall_crown"; unlike the other forms' zones, this one has no "_zone" ending.
  const std::string_view word = WithoutPrefix(s.event, "get_");
  s.zone = Joined({"gfx_", place, "_", word});
  s.from = Joined({"spr_", place, "_", word});
  s.reward = reward;
  Put(s, std::move(parts));
  return s;
}

Step UseOn(Name event, Name item, std::string_view place, ActionParts parts) {
  // "use_crown" in "hall" gives "gfx_hall_crown_zone": the prefix goes here, while ClickZone keeps
  // the whole event.
  const Name zone = Joined({"gfx_", place, "_", WithoutPrefix(event, "use_"), "_zone"});
  Step s = Action(Form::Use, event, zone, std::move(parts));
  s.item = item;
  return s;
}

Step ClickOn(Name event, std::string_view place, ActionParts parts) {
  return Action(Form::Click, event, ClickZone(event, place), std::move(parts));
}

Step TalkOn(Name event, std::string_view place, TalkFrame talk, Parts parts) {
  // Silence has to be asked for, as a default Sound would name "aud_" plus the event.
  Step s = Action(Form::Talk, event, ClickZone(event, place), {.sound = kSilent});
  Put(s, std::move(parts));
  s.talk = std::move(talk);
  return s;
}

Step WinOf(Name event, std::string_view place, Parts parts) {
  Step s = Action(Form::Win, event, ClickZone(event, place), {});
  Put(s, std::move(parts));
  return s;
}

}  // namespace game::kit
