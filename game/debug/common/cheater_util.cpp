/*
 * Gives the console and the bot one thin layer over the engine, the level tables and the save
 * records. The helpers keep no state of their own: each call asks the live modules again, so
 * results follow room and level changes. Place queries return an empty string, and room or level
 * switches do nothing, when there is no Common.
 */
#include "game/debug/common/cheater_util.h"

#include <cmath>
#include <cstdio>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"

namespace game::cheat {

std::string Num(double v) {
  char buf[64];
  // 3 gives "3" and 0.2 gives "0.2". From 1e15 on, and for infinities, %g is used, which keeps the
  // text short.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string ShownRoom() { return eng::CallIf("room", "GetCurrent").str(); }

const std::vector<std::string>& ProgressNames() { return G().progress_names; }
const std::vector<std::string>& RoomNames() { return G().room_names; }
bool LevelBuilt() { return G().built; }

eng::Json* Record(const std::string& event) { return ProgressRecord(CurrentProgress(), event); }

bool IsDone(const std::string& event) {
  const eng::Json* r = Record(event);
  return game::FlagSet(r, "done");
}

bool IsTutorial(const std::string& event) { return StartsWith(event, "tutorial_"); }

void SetCursorShape(int id) { ld().ShCur(id); }

void LevelSwitchTo(const std::string& level) {
  if (Common* c = Common::Get()) c->LevelSwitch(level, {});
}

void GotoPlace(const std::string& place, bool fade) {
  if (Common* c = Common::Get()) c->GotoRoom(place, fade);
}

std::string CurrentRoom() {
  Common* c = Common::Get();
  return c ? c->GetCurrentRoom() : "";
}

std::string CurrentSubRoom() {
  Common* c = Common::Get();
  return c ? c->GetCurrentSubRoom() : "";
}

std::string CurrentComplexInv() { return eng::CallIf("interface", "GetCurrentComplexInv").str(); }

void TimeScale(bool on, double factor) {
  eng::Engine& e = eng::E();
  e.platform().facts.test_mode = on;
  e.runtime().SetTimeScale(on ? factor : 1);
}

bool TimeScaleOn() { return eng::E().platform().facts.test_mode; }

void PopCharacter(std::string& s) {
  if (s.empty()) return;
  // For a two-byte letter such as C3 A9, `i` steps back from A9 to C3 and both bytes go.
  size_t i = s.size() - 1;
  // Continuation bytes belong to the character that starts before them.
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace game::cheat

namespace game::cheat {
eng::Obj Copy(const std::string& from, const std::string& name, eng::Kind kind, const eng::Obj& parent) {
  // An old object of this name is deleted before the template is looked up, so `from` and `name`
  // must differ.
  if (eng::Exists(name)) eng::O(name).del();
  eng::Obj src(from);
  if (!src.exists()) {
    eng::Log("Error in CopyObj: fromname not exist; " + from + "; ");
    return eng::Create(kind, name, parent);
  }
  eng::Obj copy = eng::Create(kind, name);
  eng::Object* c = copy.get();
  eng::Object* s = src.get();
  if (!c || !s) return copy;
  // The assignment below overwrites everything, so the copy's own serial is saved first. Name,
  // kind and tree links are then reset, or the copy would claim the template's parent and
  // children.
  const uint64_t serial = c->serial;
  *c = *s;
  c->name = name;
  c->kind = kind;
  c->serial = serial;
  c->source = nullptr;
  c->parent = nullptr;
  c->children.clear();
  c->focused = false;
  if (parent.exists()) copy.attach(parent);
  return copy;
}
}  // namespace game::cheat
