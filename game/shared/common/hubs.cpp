/*
 * Passes hub calls on to whoever does the work: queue calls go to the hub's own EventQueue,
 * navigation to the Common object, and progress, hidden-object and mini-game calls by name to the
 * "common_impl" module. With no Common object, `cmn()` and `prg()` return a pair held by an engine
 * module, navigation does nothing, and event handlers still run from the hub's queue. The
 * coordinate helpers scale from a 1024 by 768 layout to the current screen.
 */
#include "game/shared/common/hubs.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"

namespace game {

namespace {
// Stand-ins for a moment without a running framework, kept per engine.
class StandIns : public eng::Module {
 public:
  StandIns() : eng::Module("__hubs") {}
  CmnHub cmn;
  PrgHub prg;
};

StandIns& Stand() { return eng::E().modules().Obtain<StandIns>("__hubs"); }

// The operation is chosen by its text, so a misspelt name still compiles.
eng::Value Impl(const char* op, const eng::Args& args = {}) { return eng::Call("common_impl", op, args); }
}  // namespace

CmnHub& cmn() {
  Common* c = Common::Get();
  return c ? c->cmn() : Stand().cmn;
}

PrgHub& prg() {
  Common* c = Common::Get();
  return c ? c->prg() : Stand().prg;
}

void CmnHub::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  queue.AddSubscriber(event, std::move(func), room);
}

void CmnHub::AddSubscriber(EventQueue::Name event, std::function<void()> func, EventQueue::Name room) {
  queue.AddSubscriber(event, std::move(func), room);
}

void CmnHub::AddSubscribersToQueue(const std::string& event) { queue.AddSubscribersToQueue(event); }

void CmnHub::ExecuteQueue(const std::string& place) { queue.CallRoomEventHandlers(place); }

void CmnHub::CallEventHandler(const std::string& event, const std::string& place) {
  if (Common* c = Common::Get())
    c->CallEventHandler(event, place);
  else {
    // Queue first, then run, or the event's handlers would miss this run. With the default empty
    // place, handlers subscribed to a named room stay queued until that room is run.
    queue.AddSubscribersToQueue(event);
    queue.CallRoomEventHandlers(place);
  }
}

void CmnHub::SetEventDone(const std::string& event) { Impl("SetEventDone", {event}); }
bool CmnHub::IsEventDone(const std::string& event) { return Impl("IsEventDone", {event}).truthy(); }
void CmnHub::SetEventStart(const std::string& event) { Impl("SetEventStart", {event}); }
bool CmnHub::IsEventStart(const std::string& event) { return Impl("IsEventStart", {event}).truthy(); }

void CmnHub::GotoRoom(const std::string& room, bool need_fade, bool dontsave) {
  if (Common* c = Common::Get()) c->GotoRoom(room, need_fade, dontsave);
}

void CmnHub::GotoSubRoom(const std::string& zz, const eng::Value& pos_beg, const eng::Value& pos_end) {
  if (Common* c = Common::Get()) c->GotoSubRoom(zz, pos_beg, pos_end);
}

bool CmnHub::IsSubscribersIncluded() { return Impl("IsSubscribersIncluded").truthy(); }

eng::Value CmnHub::HoTaskFind(const eng::Args& a) { return Impl("HoTaskFind", a); }
eng::Value CmnHub::HoItemFind(const eng::Args& a) { return Impl("HoItemFind", a); }
eng::Value CmnHub::MiniGameShow(const eng::Args& a) { return Impl("MiniGameShow", a); }
eng::Value CmnHub::MiniGameHide(const eng::Args& a) { return Impl("MiniGameHide", a); }
eng::Value CmnHub::SetMarkedTask(const eng::Args& a) { return Impl("SetMarkedTask", a); }
eng::Value CmnHub::UnmarkTask(const eng::Args& a) { return Impl("UnmarkTask", a); }
eng::Value CmnHub::IsUnmarkedTask(const eng::Args& a) { return Impl("IsUnmarkedTask", a); }
eng::Value CmnHub::InitHo(const eng::Args& a) { return Impl("InitHo", a); }

eng::Json CmnHub::CorrectCoords(eng::Json& v) const {
  // `screen` has to be set before this: at its initial 0 by 0 both factors are 0 and every
  // position becomes 0.
  double sx = screen.w / 1024.0, sy = screen.h / 768.0;
  if (v.is_object()) {
    if (v.contains("pos_x") && v["pos_x"].is_number()) v["pos_x"] = v["pos_x"].get<double>() * sx;
    if (v.contains("pos_y") && v["pos_y"].is_number()) v["pos_y"] = v["pos_y"].get<double>() * sy;
    return v;
  }
  // Elements past the second are dropped: on a 1280 by 960 screen both factors are 1.25, and [400,
  // 300, 7] gives [500, 375].
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return eng::Json::array({v[0].get<double>() * sx, v[1].get<double>() * sy});
  return eng::Json();
}

eng::Json CmnHub::CorrectCoordsTutorial(const eng::Json& xy) const {
  if (!xy.is_array() || xy.size() < 2 || !xy[0].is_number() || !xy[1].is_number()) return eng::Json();
  double sx = screen.w / 1024.0, sy = screen.h / 768.0;
  double x = xy[0].get<double>(), y = xy[1].get<double>();
  // Left of 512 or above 384 the factor is mirrored around 1, so those points move towards the
  // edge instead of the middle. With sx 1.25, x 100 becomes 75, while x 600 becomes 750.
  return eng::Json::array({x < 512 ? x * (2 - sx) : x * sx, y < 384 ? y * (2 - sy) : y * sy});
}

eng::Json& CmnHub::CorrectInterfaceScale(eng::Json& rec) const {
  double sx = screen.w / 1024.0, sy = screen.h / 768.0;
  if (rec.is_object()) {
    // The screen factor is divided out before the common interface scale is applied: with sx 1.25
    // and an interface scale of 1.25, a scale_x of 1 stays 1.
    if (rec.contains("scale_x") && rec["scale_x"].is_number())
      rec["scale_x"] = rec["scale_x"].get<double>() / sx * interface_scale;
    if (rec.contains("scale_y") && rec["scale_y"].is_number())
      rec["scale_y"] = rec["scale_y"].get<double>() / sy * interface_scale;
  }
  return rec;
}

}  // namespace game
