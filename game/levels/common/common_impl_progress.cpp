// Progress events done and started, requirement checks and zoom-in
// completion.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/story_order.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

bool IsDone(const Json* rec) { return FlagSet(rec, "done"); }

// The record of an event in the loaded level's progress type; a miss is
// traced, since the level load creates a record for every listed event.
Json* LoadedRecord(const std::string& event, const char* op) {
  const std::string& type = prg().current;
  Json* rec = ProgressRecord(type, event);
  if (!rec || !rec->is_object()) {
    eng::Log(std::string(op) + ": no progress " + event + " in " + type);
    return nullptr;
  }
  return rec;
}

}  // namespace

Requirements Requirements::From(const eng::Value& v) {
  Requirements r;
  const Json& j = v.json();
  // A non-text entry names no event: it keeps its place and never counts.
  auto entry = [](const Json& e) { return e.is_string() ? e.get<std::string>() : std::string(); };
  if (j.is_array()) {
    for (const Json& e : j) r.events.push_back(entry(e));
  } else {
    // One value of any kind is a list of one: a number alone is never met.
    r.events.push_back(entry(j));
  }
  return r;
}

void CommonImpl::SetEventDone(const std::string& event) {
  Json* rec = LoadedRecord(event, "SetEventDone");
  if (!rec) return;
  (*rec)["done"] = 1;

  if (InDevices()) {
    std::string prefix = NamePrefix(event).value_or("");
    int kind = prefix == "opn" ? 13 : prefix == "get" ? 16 : 0;
    if (kind) Analytics(kind, ShortName(event));
  }

  // The "+" markers are evaluated again when either handler set runs.
  auto check = [] { eng::CallIf("interface", "CheckInvPlus"); };
  cmn().AddSubscriber(event, check);
  cmn().AddSubscriber(event + "_end", check);
  // The casket shows anew whether something waits inside.
  if (eng::Mod("int_cube") && eng::Exists("int_cube")) {
    auto refresh = [] { eng::CallIf("int_cube", "Load"); };
    cmn().AddSubscriber(event, refresh);
    cmn().AddSubscriber(event + "_end", refresh);
  }

  eng::CallIf("int_button_task", "Update_FromSetEventDone", {event});
  eng::CallIf("common_impl", "SoundBackTheme", {true});

  if (eng::E().platform().facts.debug && eng::Mod("cheater")) {
    if (!eng::CallIf("cheater", "IsLdCheater").truthy()) {
      if (Common* c = Common::Get()) c->LogTrace({"SetEventDone", event});
    } else {
      eng::CallIf("cheater", "AddInGameDoneOrder", {event});
    }
  }
}

std::optional<bool> CommonImpl::IsEventDone(const std::string& event) {
  const std::string& type = prg().current;
  const Json* rec = ProgressRecord(type, event);
  if (!rec || !rec->is_object()) {
    eng::Log("ERROR! You try to check unexist progress " + event + " in " + type);
    return std::nullopt;
  }
  return IsDone(rec);
}

void CommonImpl::SetEventStart(const std::string& event) {
  if (Json* rec = LoadedRecord(event, "SetEventStart")) (*rec)["start"] = 1;
}

bool CommonImpl::IsEventStart(const std::string& event) {
  const Json* rec = LoadedRecord(event, "IsEventStart");
  return FlagSet(rec, "start");
}

int CommonImpl::CountDone(const Requirements& requirements) const {
  const std::string type = CurrentProgress();
  int n = 0;
  for (const std::string& ev : requirements.events)
    if (!ev.empty() && IsDone(ProgressRecord(type, ev))) ++n;
  return n;
}

bool CommonImpl::CheckRequirements(const Requirements& requirements) const {
  return CountDone(requirements) == static_cast<int>(requirements.events.size());
}

bool CommonImpl::CheckRequirementsLast(const Requirements& requirements) const {
  return CountDone(requirements) + 1 == static_cast<int>(requirements.events.size());
}

namespace {
bool NoteHolds(const std::map<std::string, int>& holds, const std::string& place) {
  auto it = holds.find(place);
  return it != holds.end() && it->second > 0;
}
}  // namespace

bool CommonImpl::ZzCompleteCheck(const std::string& progress) {
  const HintRecord* rec = Hint(progress);
  if (!rec || rec->zz.empty()) {
    eng::Log("Error: You try to check not zoomable progress " + progress + " (common_impl:public.ZzCompleteCheck)");
    return false;
  }
  const std::string place = rec->zz;
  if (NoteHolds(notes_initialized_loc, place)) return false;
  auto it = ZzCompleteChecked.find(place);
  if (it == ZzCompleteChecked.end()) {
    std::vector<std::string> events;
    for (const auto& [name, h] : hint)
      if (h.zz == place) events.push_back(name);
    it = ZzCompleteChecked.emplace(place, std::move(events)).first;
  }
  if (!it->second) return true;
  if (!CheckRequirements(Requirements(*it->second))) return false;
  it->second.reset();
  return true;
}

bool CommonImpl::ZzCompleteCheck(const std::string& place, const std::string& typep, bool no) {
  if (NoteHolds(notes_initialized_loc, place)) return false;
  Requirements events;
  for (const auto& [name, h] : hint)
    if (h.zz == place && (h.type == typep) != no) events.events.push_back(name);
  return CheckRequirements(events);
}

void CommonImpl::DefineProgressOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("SetEventDone", [this](const Args& a) -> Value {
    SetEventDone(Arg(a, 0).str());
    return {};
  });
  Def("IsEventDone", [this](const Args& a) -> Value {
    std::optional<bool> done = IsEventDone(Arg(a, 0).str());
    return done ? Value(*done) : Value();
  });
  Def("SetEventStart", [this](const Args& a) -> Value {
    SetEventStart(Arg(a, 0).str());
    return {};
  });
  Def("IsEventStart", [this](const Args& a) -> Value { return IsEventStart(Arg(a, 0).str()); });
  // A damaged record's event, told done by a later step (the level load's repair).
  Def("ShownDoneBy", [this](const Args& a) -> Value {
    const std::string type = CurrentProgress();
    const std::string event = Arg(a, 0).str();
    // A scene whose own record holds every find was won: nothing is left in
    // it to find, and played again it could never be won.
    if (order::EveryFindSaved(event, ProgressRecord(type, event))) return Value("every find of its scene");
    return Value(order::ShownDoneBy(event, [&type](const std::string& ev) { return IsDone(ProgressRecord(type, ev)); },
                                    Text(ProgressCommon(type), "currentroom")));
  });
  // What the bar shows otherwise while a damaged record's event, left undone,
  // is played again, for the level load's trace line; "" when nothing.
  Def("BarUntilDone", [](const Args& a) -> Value {
    const order::BarWait bar = order::BarUntilDone(Arg(a, 0).str());
    auto list = [](const std::vector<std::string>& items) {
      std::string out;
      for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
      return out;
    };
    std::string out;
    if (!bar.given.empty()) out = list(bar.given) + " come" + (bar.given.size() == 1 ? "s" : "") + " with it";
    if (!bar.kept.empty())
      out += (out.empty() ? "" : "; ") + list(bar.kept) + " leave" + (bar.kept.size() == 1 ? "s" : "") +
             " the bar only after it";
    return Value(out);
  });
  Def("IsSubscribersIncluded", [this](const Args&) -> Value { return subscribers_included; });
  Def("CheckRequirements", [this](const Args& a) -> Value {
    Requirements r = Requirements::From(Arg(a, 0));
    if (Arg(a, 1).truthy()) return CountDone(r);
    return CheckRequirements(r);
  });
  Def("CheckRequirementsLast", [this](const Args& a) -> Value {
    return CheckRequirementsLast(Requirements::From(Arg(a, 0)));
  });
  Def("ZzCompleteCheck", [this](const Args& a) -> Value {
    if (Arg(a, 1).is_nil()) return ZzCompleteCheck(Arg(a, 0).str());
    return ZzCompleteCheck(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).truthy());
  });
}

}  // namespace game
