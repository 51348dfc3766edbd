// The bot's hands: synthetic input, drags, the object click and its
// escalation, uses, hints, skips, the gate graph and the walk over it.
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/debug/bot/botcontroller.h"
#include "game/debug/common/cheater_util.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using eng::Args;
using eng::Value;
using namespace cheat;

namespace {
// Seconds, as After counts them, between picking an object up and dropping it. Both drag methods
// look at what is carried only after this pause.
constexpr double kDragDelay = 0.65;
constexpr const char* kInvPrefix = "itm_int_inventory_";

// The existence test has to come first, so that input() is asked only of an object that is there.
bool Takes(const std::string& name) { return eng::Exists(name) && eng::O(name).input(); }

// "rm_home" -> "rm", "home"; a name without "_" is all first word.
std::string FirstWord(const std::string& s) { return s.substr(0, s.find('_')); }
// Everything after the first "_": "rm_home_left" gives "home_left", and a name without "_" gives
// "".
std::string Rest(const std::string& s) {
  const size_t u = s.find('_');
  return u == std::string::npos ? "" : s.substr(u + 1);
}
// "rm_home_left" gives "home", and a name without "_" gives "".
std::string SecondWord(const std::string& s) { return FirstWord(Rest(s)); }
}  // namespace

// --- synthetic input ------------------------------------------------------------------

void BotController::BotMouseDown(Point p) {
  // Only the press is reported to the seam, not the move or the release, so a click counts as one
  // act.
  eng::E().input().Press(p);
  if (BotTestSeams().acted) BotTestSeams().acted("press");
}
void BotController::BotMouseUp(Point p) { eng::E().input().Release(p); }
void BotController::BotMouseMove(Point p) { eng::E().input().Move(p); }
void BotController::BotMouseLeave(Point p) {
  eng::E().input().MoveTo(p);
  eng::E().input().Leave();
}
void BotController::BotMouseClick(Point p) {
  BotMouseDown(p);
  BotMouseUp(p);
}
void BotController::BotKey(int code) {
  // Every key the bot sends is a debug key or a shortcut for a control.
  if (BotTestSeams().player) ByName("key " + std::to_string(code));
  eng::E().input().Key(code);
  if (BotTestSeams().acted) BotTestSeams().acted("key " + std::to_string(code));
}

namespace {
// Serves one drop of `obj` on the target, then puts the game's own handler
// back; `drop_at` gives the place to lay the object on, at the drop.
void WrapDrop(const std::string& obj, std::function<eng::Point2()> drop_at) {
  // The object's own handler and position are both read here, before the wrapper replaces the one
  // and a drop changes the other.
  eng::Obj o(obj);
  const eng::Handler own = o.handler(eng::Ev::Drop);
  const eng::Point2 held{o.x(), o.y()};
  o.on(eng::Ev::Drop, [obj, own, held, drop_at] {
    eng::Obj d(obj);
    // The own handler goes back before anything else happens, so the wrapper serves a single drop
    // even if the game's handler starts another drag.
    d.on(eng::Ev::Drop, own);
    const eng::Point2 at = drop_at();
    d.pos(at.x, at.y);
    // The parent's name is taken before the game's handler runs, because comparing it afterwards
    // is how the wrapper tells a returned object from one that was placed elsewhere or deleted.
    const std::string from = d.parent().exists() ? d.parent().name() : "";
    if (own) eng::E().Run(own, "drop on " + obj);
    // A drop that put the object back under its own rest keeps the place the
    // game gave it there.
    if (eng::Exists(obj) && eng::O(obj).parent().exists() && eng::O(obj).parent().name() == from)
      eng::O(obj).pos(held.x, held.y);
  });
}

// The object may have been deleted by the time this runs, hence the check.
void PutBackDrop(const std::string& obj, const eng::Handler& own) {
  if (eng::Exists(obj)) eng::O(obj).on(eng::Ev::Drop, own);
}
}  // namespace

// Presses and moves at once, then looks after the delay at what the press really picked up. Unless
// exactly one object is carried, it ends there without a drop.
void BotController::BotMouseDragDrop(Point take, Point drop) {
  BotMouseDown(take);
  BotMouseMove(drop);
  After(kDragDelay, [this, drop] {
    const std::vector<eng::Obj> carried = eng::DragCarrier();
    if (carried.size() != 1) return;
    eng::Obj d = carried[0];
    // An inventory item travels inside a carrier node with this prefix. The drop handler to wrap
    // belongs to the carrier's first child, and an empty carrier leaves nothing to drop.
    if (d.name().rfind(kInvPrefix, 0) == 0) {
      const auto kids = d.children();
      if (kids.empty()) return;
      d = kids[0];
    }
    // A held drag ends with the release of the button, while an object carried without holding is
    // laid down by a second press.
    const bool held = eng::DragHeld();
    WrapDrop(d.name(), [drop] { return drop; });
    if (held)
      BotMouseUp(drop);
    else
      BotMouseDown(drop);
  });
}

// Drags one named object onto another. `func_end` runs on each way out: at once when either object
// is missing, after the delay when the dragged one has vanished meanwhile, and otherwise after the
// drop input. It tells that the attempt is over, not that the game accepted the item.
void BotController::TryObjDragDrop(const std::string& obj_drag, const std::string& obj_place,
                                   std::function<void()> func_end) {
  if (!eng::Exists(obj_drag) || !eng::Exists(obj_place)) {
    eng::Log("BotLog: TryObjDragDrop: no " + std::string(eng::Exists(obj_drag) ? obj_place : obj_drag));
    if (func_end) func_end();
    return;
  }
  const eng::Point2 take = eng::O(obj_drag).world(), drop = eng::O(obj_place).world();
  BotMouseDown(take);
  BotMouseMove(drop);
  After(kDragDelay, [this, obj_drag, obj_place, drop, func_end = std::move(func_end)] {
    if (!eng::Exists(obj_drag)) {
      if (func_end) func_end();
      return;
    }
    const eng::Handler own = eng::O(obj_drag).handler(eng::Ev::Drop);
    // The target is looked up again at the drop, in the coordinates of the parent the object has
    // by then, because pos() is relative to the parent. If the target has gone, the object stays
    // where it is.
    WrapDrop(obj_drag, [obj_drag, obj_place] {
      eng::Obj d(obj_drag);
      return eng::Exists(obj_place) ? eng::O(obj_place).pos_in(d.parent()) : eng::Point2{d.x(), d.y()};
    });
    // This has to be read before the release or second press below, since that input can end the
    // drag and clear the very state being tested.
    const bool dragging = eng::DragHeld() || BotIsObjDragNow(obj_drag) || eng::E().input().dragged();
    if (eng::DragHeld())
      BotMouseUp(drop);
    else
      BotMouseDown(drop);
    // A press that took nothing leaves no drop to serve: the wrapper would
    // move the player's next drop onto this target.
    if (!dragging) PutBackDrop(obj_drag, own);
    if (func_end) func_end();
  });
}

// --- registries -------------------------------------------------------------------------

bool BotController::Run(std::map<std::string, Handler>& reg, const std::string& prg) {
  auto it = reg.find(prg);
  if (it == reg.end() || !it->second) return false;
  // The call goes through a copy because a handler may register a new one under its own name,
  // which would destroy the function while it is running. A missing or empty handler answers
  // false.
  Handler copy = it->second;
  return copy();
}

bool BotController::ExecuteActionHandler(const std::string& prg) {
  // A text in the configuration wins over the registered handler, which is then not run. The text
  // is stored and logged the first time only, but the answer is true each time.
  const std::string text = eng::E().config().Str("bot.clicker." + prg, "");
  if (!text.empty()) {
    if (!clicker_.contains(prg)) {
      clicker_[prg] = text;
      BotLog("ExecuteActionHandler from config >> " + prg);
      BotLog(text);
    }
    return true;
  }
  return Run(action_, prg);
}

// --- object click -----------------------------------------------------------------------

BotController::Point BotController::ClickPoint(const eng::Obj& o) {
  // Picks the object's origin if it lies strictly inside its custom rectangle, and the rectangle's
  // centre otherwise. With the origin at (100,100), a rectangle of x=-20, y=-20, 40x40 keeps
  // (100,100). One of x=0, y=0, 40x40 has the origin on its corner, so the click goes to
  // (120,120).
  const eng::Point2 p = o.world();
  if (!o.rect_custom()) return p;
  const eng::Rect r = o.rect();
  const eng::Point2 c{p.x + r.x + r.w / 2, p.y + r.y + r.h / 2};
  if (std::abs(p.x - c.x) < r.w / 2 && std::abs(p.y - c.y) < r.h / 2) return p;
  return c;
}

// Returns how many times in a row the object was logged just before this call, then logs it. With
// a log of a, b, b, another b returns 2 and an a returns 0. Clicks and item drags share this log,
// so acting on any other object starts the count afresh.
int BotController::BotClickLogger(const std::string& obj) {
  int n = 0;
  for (auto it = click_log_.rbegin(); it != click_log_.rend() && *it == obj; ++it) ++n;
  click_log_.push_back(obj);
  return n;
}

// Plays a whole press on the object without the pointer, so a cover or a transparent part can't
// stop it. The object is looked up anew for each event because the handler before may have deleted
// it.
void BotController::DirectCall(const std::string& obj) {
  ByName("the handlers of " + obj + " fired directly");
  for (eng::Ev ev : {eng::Ev::Enter, eng::Ev::Down, eng::Ev::Up, eng::Ev::Leave}) {
    eng::Obj o(obj);
    if (!o || !o.handler(ev)) continue;
    eng::E().input().Fire(*o.get(), ev);
  }
}

// Clicks an object, trying harder each time the same one comes up in a row. With the defaults of 4
// and 6, the first three calls click normally, the fourth aims at the "gfx_" twin, the fifth also
// probes for an open point, the sixth fires the handlers directly and the seventh returns false.
// True means that input was made, not that the game reacted.
bool BotController::BotTryObjClick(const std::string& obj, bool fake, const std::string& error) {
  // An object that takes no input is refused before it is logged, so it neither uses up attempts
  // nor breaks another object's row.
  if (!Takes(obj)) {
    BotLog("BotTryObjClick: '" + obj + "' - объект не существует или Input выключен");
    return false;
  }
  const int n = BotClickLogger(obj);
  const int f = static_cast<int>(cfg_.clicks_before_fake), s = static_cast<int>(cfg_.clicks_before_stop);
  std::string target = obj;
  // The refused call has been logged too, so the object stays refused until some other object is
  // logged.
  if (n >= s) return false;
  if (n == f - 1) {
    // For "obj_door" the twin is "gfx_door". Without such an object the click goes to the object
    // itself once more.
    const std::string twin = "gfx_" + Rest(obj);
    if (eng::Exists(twin)) target = twin;
  } else if (n == f) {
    // The probe queues its own click for later, and the normal click below is still made in this
    // call.
    FindClickablePoint(obj);
  } else if (n > f) {
    const std::optional<std::string> next = BotGetNextProgresName();
    BotLog("BotTryObjClick: prg_current >> '" + next.value_or("") + "'; object >> '" + obj +
           "' - стандартный клик не удался (BOT_CLICKS_BEFORE_FAKE), возможно кликаем в прозрачку или объект "
           "перекрыт, пытаемся дёрнуть события объекта");
    if (!error.empty()) BotLog(error);
    fake = true;
  }
  if (fake) {
    DirectCall(obj);
    return true;
  }
  const Point at = ClickPoint(eng::O(target));
  // The pointer moves there first, as a player's would, so the object can see it arrive before the
  // press.
  BotMouseMove(at);
  BotMouseClick(at);
  return true;
}

// Probes a grid over the object while every input object only reports its
// presses, so that a covered or transparent part is told from the object.
void BotController::FindClickablePoint(const std::string& obj) {
  eng::Obj o(obj);
  const eng::Rect r = o.rect();
  // An object without a custom rectangle is probed over one and a half times its own size.
  const double w = o.rect_custom() ? r.w : o.w() * 1.5, h = o.rect_custom() ? r.h : o.h() * 1.5;
  // A zero size would make the step zero, and the loops below divide by the steps.
  if (w <= 0 || h <= 0) return;
  // About ten steps a side. A 200x100 area gives sx=20, sy=10, hx=10 and hy=5.
  const double sx = std::ceil(w / 10), sy = std::ceil(h / 10);
  const double hx = std::ceil(sx / 2), hy = std::ceil(sy / 2);

  struct Saved {
    std::string name;
    eng::Handler down, up, enter, leave;
  };
  std::vector<Saved> saved;
  int presses = 0, hits = 0;
  std::optional<size_t> found;
  // Walks down through input objects only, so a child with its input off is passed by together
  // with all below it. Each object's four handlers are saved before they are replaced.
  std::function<void(const eng::Obj&)> patch = [&](const eng::Obj& parent) {
    for (const eng::Obj& c : parent.children()) {
      if (!c.input()) continue;
      eng::Obj x(c.name());
      saved.push_back({c.name(), x.handler(eng::Ev::Down), x.handler(eng::Ev::Up), x.handler(eng::Ev::Enter),
                       x.handler(eng::Ev::Leave)});
      const std::string name = c.name();
      // The replacement refers to locals of this method, so it must not outlive the call. The
      // restoring loop further down has to run before any return that follows the patching.
      x.on(eng::Ev::Down, [&, name] {
        ++presses;
        if (name == obj) {
          ++hits;
          if (!found) found = static_cast<size_t>(presses - 1);
        }
      });
      // The other three events are silenced, so that hundreds of probes don't set off the game's
      // own reactions.
      x.on(eng::Ev::Up, [] {}).on(eng::Ev::Enter, [] {}).on(eng::Ev::Leave, [] {});
      patch(c);
    }
  };
  patch(eng::O("__app_root"));

  std::vector<eng::Point2> probes;
  // A child of the object turns offsets around the object's origin into world points, whatever the
  // position of its parents. Its input is off so that it takes no press itself.
  eng::Obj probe = eng::Create(eng::Kind::Node, "bot_cache_obj", o);
  probe.input(false);
  auto at = [&](double x, double y) {
    probe.pos(x, y);
    const eng::Point2 q = probe.world();
    probes.push_back(q);
    // These calls go straight to the input rather than through BotMouseDown, so the seam isn't
    // told of the probes as if they were clicks.
    eng::E().input().MoveTo(q);
    eng::E().input().Down(q);
    eng::E().input().Up(q);
  };
  // A short column and row near the origin come first, then a grid that widens outwards. For the
  // 200x100 area the grid has 10 x 10 x 2 x 2 = 400 points, reaching 100 to each side and 50 up
  // and down.
  for (double y = -h / sy; y <= h / sy; y += sy) at(0, y);
  for (double x = -w / sx; x <= w / sx; x += sx) at(x, 0);
  for (int rr = 1; rr <= static_cast<int>(std::floor(h / sy)); ++rr)
    for (int k = 1; k <= static_cast<int>(std::floor(w / sx)); ++k)
      for (double a = -hx; a <= hx; a += sx)
        for (double b = -hy; b <= hy; b += sy) at(k * a, rr * b);

  // The game's handlers must be back before the real click, which would otherwise land on the
  // replacements.
  for (const Saved& s : saved) {
    if (!eng::Exists(s.name)) continue;
    eng::Obj(s.name).on(eng::Ev::Down, s.down).on(eng::Ev::Up, s.up).on(eng::Ev::Enter, s.enter).on(eng::Ev::Leave,
                                                                                                    s.leave);
  }
  probe.del();
  if (!found || *found >= probes.size()) return;
  const eng::Point2 q = probes[*found];
  const int total = presses, reached = hits;
  // The click is put off until this method has returned, so all it needs is captured by value.
  After(0, [this, q, total, reached, w, h] {
    BotLog("BOT: Clickable point finded >> " + Num(total) + " " + Num(w) + "x" + Num(h) + " " + Num(reached) +
             " " + Num(total ? 100.0 * reached / total : 0) + "%");
    BotLog("BOT: point " + Num(q.x) + " " + Num(q.y) + " in " + Num(w) + "x" + Num(h));
    BotMouseMove(q);
    BotMouseClick(q);
  });
}

// --- toucher ---------------------------------------------------------------------------------

void BotController::BotToucherGetObjs(const eng::Obj& root, std::vector<std::string>& out) const {
  for (const eng::Obj& c : root.children()) {
    // An object with its input off hides its whole subtree from the toucher.
    if (!c.input()) continue;
    const std::string first = FirstWord(c.name());
    // Gates carry the names BotMakeGate builds, and pressing one would take the bot out of the
    // place. They are left out with everything under them.
    if (first == "gzz" || first == "grm" || first == "gho" || first == "gmg") continue;
    // An object that belongs to the story is not listed, but the search still goes on into its
    // children.
    if (c.handler(eng::Ev::Down) && !BotIsObjInPrg(c.name())) out.push_back(c.name());
    BotToucherGetObjs(c, out);
  }
}

// Presses at most one object a call and returns true for it, so the caller comes back for the
// next. Once each object has had `all_objs_touch` presses, or none can be pressed, it returns
// false.
bool BotController::BotTryTouch() {
  if (cfg_.all_objs_touch <= 0) return false;
  const std::string place = BotGetCurrentPlace();
  if (!eng::Exists(place)) return false;
  std::vector<std::string> list;
  BotToucherGetObjs(eng::O(place), list);
  for (const std::string& o : list) {
    int& n = touched_[o];
    if (n >= cfg_.all_objs_touch || (BotTestSeams().touches && !BotTestSeams().touches(o))) continue;
    // Only a press that was made is counted. A refused object keeps its count, and the loop goes
    // on to the next one.
    if (BotTryObjClick(o, false, "BotTryTouch Error: >> " + o)) {
      ++n;
      return true;
    }
  }
  return false;
}

// --- uses -----------------------------------------------------------------------------

bool BotController::BotTryUsePlaceClick(const std::string& place) {
  // One counter serves all places and goes back to zero on each false. With the default of 1, the
  // first call clicks and returns true, and the second returns false so that the caller can go on
  // to the use itself.
  if (use_place_clicks_ >= cfg_.use_place_clicks) {
    use_place_clicks_ = 0;
    return false;
  }
  if (BotTryObjClick(place)) {
    ++use_place_clicks_;
    return true;
  }
  use_place_clicks_ = 0;
  return false;
}

// True means the item can be acted on now, false that this step went on bringing it into sight. An
// item already dragged, not in the bar, or scrolled to last time needs nothing, so scrolling costs
// one step: false first, then true.
bool BotController::BotInvObjShow(const std::string& item) {
  if (BotIsObjDragNow(item)) return true;
  // For "itm_key" the bar's node is "hub_int_inventory_key".
  const std::string hub = "hub_int_inventory_" + SecondWord(item);
  bool in_bar = false;
  if (eng::Exists("obj_int_inventory")) {
    std::function<bool(const eng::Obj&)> under = [&](const eng::Obj& p) {
      for (const eng::Obj& c : p.children())
        if (c.name() == hub || under(c)) return true;
      return false;
    };
    in_bar = under(eng::O("obj_int_inventory"));
  }
  if (!in_bar || shown_item_ == item) return true;
  // A player pages the bar until the item is in sight.
  if (BotTestSeams().player) return !PlayerActs("show", item);
  shown_item_ = item;
  ByName("int_inventory.ShowObject " + item);
  // Scrolled to, not added: adding would count one more of the item.
  eng::CallIf("int_inventory", "ShowObject", {item});
  return false;
}

// Drags an item to its place, or waits for the game to let it be dragged. On false `func_end` has
// not been called and won't be, so the caller must carry on by itself. On true it is called,
// either by the drag or right here.
bool BotController::BotTryObjUse(const std::string& item, const std::string& place, std::function<void()> func_end) {
  if (!eng::Exists(item)) {
    BotLog("BotTryObjUse: '" + item + "' - объкт для драга не существует или Input/Drag выключен");
    return false;
  }
  eng::Obj i(item);
  if (i.input() && i.drag()) {
    if (!eng::Exists(place)) {
      BotLog("BotTryObjUse: '" + place + "' - места применения не существует");
      return false;
    }
    // The same row of attempts as for clicks: with the default of 6, six drags of one item in a
    // row are made and the seventh is refused.
    if (BotClickLogger(item) >= cfg_.clicks_before_stop) return false;
    TryObjDragDrop(item, place, std::move(func_end));
    return true;
  }
  // Three calls only wait for the game to switch the item on. After that each call switches on one
  // thing: with both off, the fourth call gives input, the fifth drag, and the sixth drags the
  // item.
  int& n = activations_[item];
  if (n > 2) {
    ByName("the input of " + item + " switched on behind the game");
    if (!i.input()) {
      BotLog("BotTryObjUse: '" + item + "' - у объекта для драга выключен Input, включаем програмно");
      i.input(true);
    } else {
      BotLog("BotTryObjUse: '" + item + "' - у объекта для драга выключен Drag, включаем програмно");
      i.drag(true);
    }
  } else {
    ++n;
  }
  if (func_end) func_end();
  return true;
}

// --- dialogs, hints, map, skips ---------------------------------------------------------------

bool BotController::BotTryHoDialogClick(const std::string& prg) {
  if (!Takes("int_dialog_ho")) return false;
  // The dialog's loaded root is preferred, and the plain one is used only when the other doesn't
  // exist.
  const std::string root = eng::Exists("obj_int_dialog_ho_impl_root") ? "obj_int_dialog_ho_impl_root"
                                                                      : "obj_int_dialog_ho_root";
  if (!Takes(root)) return false;
  if (BotTryObjClick(root)) {
    BotLog("BotStep: бот пытается кликнуть по диалогу хо " + prg);
    return true;
  }
  BotLog("BotStep: не удалось кликнуть по диалогу хо " + prg);
  return false;
}

bool BotController::BotTryHint() {
  if (!cfg_.hint_on_step || !Takes("int_button_hint") || BotTestSeams().player) return false;
  // While the hint dialog is open the step goes to its teleport button, and counts as used even if
  // that click was refused.
  if (Takes("int_dialog_hint")) {
    BotTryObjClick("obj_int_dialog_hint_teleport");
    return true;
  }
  const std::string place = BotGetCurrentPlace();
  // One hint for each stay: the same place gets no second one until a hint was shown somewhere
  // else.
  if (hint_place_ && *hint_place_ == place) return false;
  eng::CallIf("common_impl", "DeleteHintFx");
  eng::CallIf("int_button_hint", "Reload", {0});
  eng::CallIf("int_button_hint", "MouseDown");
  hint_place_ = place;
  // Zero takes the picture at once, a positive value after that many seconds, and a negative one,
  // the default, takes none.
  if (cfg_.hint_screenshot_time == 0)
    BotMakeScreenshot();
  else if (cfg_.hint_screenshot_time > 0)
    After(cfg_.hint_screenshot_time, [] { eng::Send(eng::msg::kDebugScreenshot); });
  return true;
}

bool BotController::BotTryMapClose() {
  if (!eng::Exists("int_map_impl") || eng::O("int_map_impl").parent().name() != "int_map") return false;
  if (BotTryObjClick("obj_map_btn_close", false, "бот пытался кликнуть по кнопке закрытия карты")) {
    BotLog("BotTryMapClose >> карта была открыта, закрываем её");
    return true;
  }
  BotLog("BotTryMapOpen >> бот не смог закыть карту");
  return false;
}

bool BotController::BotTryMapOpen(const std::string& prg) {
  if (cfg_.map_open <= 0) return false;
  const std::string place = BotGetCurrentPlace();
  // Openings are counted for each pair of event and place, so the same event in another room has
  // its own allowance.
  int& count = map_counts_[prg][place];
  // Closing comes before the count is checked, or the map opened last would stay open. With
  // `map_open` at 1, the first call opens the map, the second closes it and the third returns
  // false.
  if (BotTryMapClose()) return true;
  const std::string where = " >> prg = " + prg + "; zrm = " + place + ";";
  if (count >= cfg_.map_open) {
    BotLog("BotTryMapOpen >> карта уже открывалась необходимое количество раз" + where);
    return false;
  }
  if (BotTryObjClick("obj_int_button_map", false, "бот пытался кликнуть по кнопке карты")) {
    BotLog("BotTryMapOpen >> кликнули по кнопке карты" + where);
    ++count;
    return true;
  }
  BotLog("не удалось кликнуть по кнопке карты, завершаем попытки" + where);
  // A failed click uses up the allowance, so this pair is not tried again.
  count = static_cast<int>(cfg_.map_open);
  return false;
}

bool BotController::BotTryForceQuit(const std::string& prg) {
  if (cfg_.force_quit <= 0) return false;
  eng::Json& e = Entry();
  if (!e["force_quit"].is_object()) e["force_quit"] = eng::Json::object();
  eng::Json& fq = e["force_quit"];
  // Every event's cycles are kept, not the last one's alone: two events
  // whose actions a quit cuts short would otherwise take turns for ever.
  if (!fq["quits"].is_object()) fq["quits"] = eng::Json::object();
  eng::Json& quits = fq["quits"];
  const int count = Int(&quits, prg, 0, 1 << 20, 0);
  if (count >= cfg_.force_quit) return false;
  // The count is raised before the switch to the menu is asked for. With `force_quit` at 2, an
  // event causes two quits, and at the third call it is let through.
  quits[prg] = count + 1;
  fq["prg"] = prg;
  fq["count"] = count + 1;
  fq["level"] = Text(ProgressCommon(CurrentProgress()), "chapter");
  eng::E().SetLevelPause(true);
  if (Common* c = Common::Get()) c->LevelSwitch("menu", Value("game"));
  return true;
}

bool BotController::BotTrySkipMg(bool force) {
  // `force` lets the skip go on when no game is named as current.
  if (cmn().current_mg.empty() && !force) return false;
  if (PlayerActs("skip", cmn().current_mg)) return true;
  // An open complex item is skipped ahead of the room behind it. The module test comes first so
  // that the call is made only when the module is loaded.
  if (eng::Mod("int_complex_inv") && !eng::Call("int_complex_inv", "GetCurrentName").str().empty()) {
    ByName("level_inv.Skip");
    eng::Call("level_inv", "Skip");
    if (BotTestSeams().acted) BotTestSeams().acted("skip");
    return true;
  }
  const std::string room = CurrentRoom();
  if (!room.empty() && eng::Has(room, "Skip")) {
    ByName(room + ".Skip");
    eng::Call(room, "Skip");
    if (BotTestSeams().acted) BotTestSeams().acted("skip");
    return true;
  }
  return false;
}

bool BotController::BotTryMakeScreenshot() {
  if (cfg_.screenshot_steps_wait <= 0) return false;
  // With a value of 3, each third call takes a picture and returns true, and the calls between
  // return false.
  if (++screenshot_count_ < cfg_.screenshot_steps_wait) return false;
  screenshot_count_ = 0;
  BotMakeScreenshot();
  return true;
}

// --- gate graph -------------------------------------------------------------------------------

std::string BotController::BotMakeGate(const std::string& a, const std::string& b) {
  // The gate that leads from `a` into `b`: "rm_home" and "ho_attic" give "gho_home_attic". The
  // order matters, as the way back is "grm_attic_home".
  return "g" + FirstWord(b) + "_" + Rest(a) + "_" + Rest(b);
}

// `a` counts as the parent of `b` when its "opn_" event comes earlier in the story, or when `b`
// has no such event. If `a` has none the answer is false.
bool BotController::BotIsRoomChild(const std::string& a, const std::string& b) const {
  const auto& names = G().progress_names;
  auto at = [&](const std::string& p) {
    auto it = std::find(names.begin(), names.end(), "opn_" + SecondWord(p));
    return it == names.end() ? std::optional<size_t>() : std::optional<size_t>(it - names.begin());
  };
  const auto ia = at(a), ib = at(b);
  if (!ia) return false;
  return !ib || *ia < *ib;
}

void BotController::BotMakeGateConnections() {
  gates_.clear();
  const auto& names = G().room_names;
  auto node = [&](const std::string& p) -> GateNode& { return gates_[p]; };
  for (const std::string& j : names) {
    if (FirstWord(j) != "rm") continue;
    // The room gets a node even without gates. A parent set later in these loops replaces an
    // earlier one.
    node(j);
    for (const std::string& i : names) {
      if (i == j) continue;
      if (eng::Exists(BotMakeGate(j, i)) && BotIsRoomChild(j, i)) {
        node(j).childs.push_back(i);
        node(i).parent = j;
      }
      if (eng::Exists(BotMakeGate(i, j)) && BotIsRoomChild(i, j)) node(j).parent = i;
    }
  }
  for (const std::string& j : names) {
    // Places of this kind that the first pass already linked are left alone. The rest are linked
    // by gate name only, without asking the story order.
    if (FirstWord(j) != "ho" || gates_.contains(j)) continue;
    for (const std::string& i : names) {
      if (i == j || !eng::Exists(BotMakeGate(i, j))) continue;
      node(i).childs.push_back(j);
      node(j).parent = i;
    }
  }
}

// Links a "zz" place when a path first needs it, to the first room with a gate into it. It goes in
// front of the other children, so the search tries it first. Without such a gate no node is made.
void BotController::BotMakeZzGateConnections(const std::string& z) {
  if (z.rfind("zz", 0) != 0 || gates_.contains(z)) return;
  for (const std::string& r : G().room_names) {
    if (r.rfind("rm", 0) != 0 || !eng::Exists(BotMakeGate(r, z))) continue;
    gates_[z].parent = r;
    auto& kids = gates_[r].childs;
    kids.insert(kids.begin(), z);
    return;
  }
}

bool BotController::BotIsParentRoom(const std::string& a, const std::string& b) const {
  auto it = gates_.find(a);
  return it != gates_.end() && it->second.parent == b;
}

// Gives the next place to enter on the way from `a` to `b`. The search runs backwards from `b`,
// and the node from which it meets `a` is the answer: with home, hall and attic in a row, going
// from home to attic returns hall. It is depth first, so the path is the first found, not always
// the shortest.
std::optional<std::string> BotController::BotGetConnectedZRM(const std::string& a, const std::string& b) {
  if (a == b) return b;
  BotMakeZzGateConnections(a);
  BotMakeZzGateConnections(b);
  std::set<std::string> marked;
  std::function<std::optional<std::string>(const std::string&)> search =
      [&](const std::string& at) -> std::optional<std::string> {
    auto it = gates_.find(at);
    if (it == gates_.end()) return std::nullopt;
    std::vector<std::string> next = it->second.childs;
    if (!it->second.parent.empty()) next.push_back(it->second.parent);
    for (const std::string& n : next) {
      // The marks keep the search from circling, since parent and child point at each other.
      if (marked.contains(n)) continue;
      marked.insert(n);
      if (n == a) return at;
      if (auto found = search(n)) return found;
    }
    return std::nullopt;
  };
  return search(b);
}

void BotController::BotZzClose() {
  const std::string z = CurrentSubRoom();
  const std::string own = "obj_int_frame_subroom_button_" + z;
  BotTryObjClick(!z.empty() && eng::Exists(own) ? own : "obj_int_frame_subroom_button");
}

void BotController::BotInvComplexClose() { BotTryObjClick("btn_int_complex_inv_impl_close"); }

bool BotController::BotTryGoTo(const std::string& t) {
  // Whatever lies on top is closed first, one layer a call: the complex item, then the subroom,
  // and only then does the bot walk between rooms.
  const std::string v = CurrentComplexInv();
  if (!v.empty() && v != t) {
    BotInvComplexClose();
    return true;
  }
  if (const std::string z = CurrentSubRoom(); !z.empty()) {
    if (z == t) return false;
    if (z.rfind("inv_", 0) == 0 || z.rfind("deploy_", 0) == 0)
      BotInvComplexClose();
    else
      BotZzClose();
    return true;
  }
  const std::string c = CurrentRoom();
  if (c == t || v == t) return false;
  std::string item;
  if (t.rfind("inv_", 0) == 0) {
    item = t;
    // "inv_complex_lamp" becomes "inv_lamp", the name of the item to click; the 9 is the length of
    // "_complex_".
    if (const size_t k = item.find("_complex_"); k != std::string::npos) item.replace(k, 9, "_");
  } else if (t.rfind("deploy_", 0) == 0) {
    item = t.substr(7);
  }
  if (!item.empty()) {
    // If the bar had to be scrolled, the click waits for the next call, but the step is used
    // either way.
    if (BotInvObjShow(item)) BotTryObjClick(item);
    return true;
  }
  const std::optional<std::string> n = BotGetConnectedZRM(c, t);
  if (!n) {
    // No way there: the event is given up, not walked at for ever.
    BotLog("BotTryGoTo: нет пути из " + c + " в " + t);
    no_path_ = true;
    return true;
  }
  // The way back fires its gate's handlers, unless a player's hands play.
  BotTryObjClick(BotMakeGate(c, *n), BotIsParentRoom(c, *n) && !BotTestSeams().player);
  return true;
}

}  // namespace game
