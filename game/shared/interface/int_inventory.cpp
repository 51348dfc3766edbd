/*
 * Keeps the item bar: an ordered list of items with counts, a window of size_ slots starting at
 * left_, and the flights to and from it. AddObject, DeleteObject and paging change the list or the
 * window, and MoveObjects then lays out the hubs. Animate starts the look's animations, and their
 * ends come back through OnAnimEnd, which lands flights and frees locks. fly_count_ ties these
 * together: a flight begun by AddObject or FlyToInventory raises it, its landing lowers it, and
 * StartHide does not close the bar until it is 0.
 */
#include "game/shared/interface/int_inventory.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/cursors.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/item_flight.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kTop = "int_top";
constexpr const char* kTaskHeader = "int_taskheader";
constexpr double kCloseCheckTime = 0.1;
constexpr double kAutoCloseTime = 10;

void Sfx(const char* name) { eng::CallIf("common_impl", "SoundSfx", {name}); }

// The item's own handler, run in the engine's guard.
void RunOwn(const eng::Handler& h, const std::string& context) {
  if (h) eng::E().Run(h, context);
}

bool IdHas(const std::string& id, const char* part) { return id.find(part) != std::string::npos; }

}  // namespace

IntInventory::IntInventory() : WidgetCore("int_inventory") {
  Def("Show", eng::Fn([this](const Args& a) { return Show(Arg(a, 0)), Value(); }));
  Def("Hide", eng::Fn([this](const Args& a) { return Hide(Arg(a, 0)), Value(); }));
  Def("StartHide", this, &IntInventory::StartHide);
  Def("ArrowClick", this, &IntInventory::ArrowClick);
  Def("AddObject", eng::Fn([this](const Args& a) {
        return AddObject(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2)), Value();
      }));
  Def("DeleteObject", this, &IntInventory::DeleteObject);
  Def("ShowObject", this, &IntInventory::ShowObject);
  Def("SetAutohide", this, &IntInventory::SetAutohide);
  Def("GetAutohide", this, &IntInventory::GetAutohide);
  Def("ShowForTaskHeader", this, &IntInventory::ShowForTaskHeader);
  Def("HideForTaskHeader", this, &IntInventory::HideForTaskHeader);
  Def("Switch", this, &IntInventory::Switch);
  Def("InvSetDropable", eng::Fn([this](const Args& a) { return InvSetDropable(Arg(a, 0), Arg(a, 1).truthy()), Value(); }));
  Def("StartDrag", this, &IntInventory::StartDrag);
  Def("StopDrag", this, &IntInventory::StopDrag);
  Def("MouseEnter", this, &IntInventory::MouseEnter);
  Def("MouseLeave", this, &IntInventory::MouseLeave);
  Def("StdItemFlyAnimation", eng::Fn([this](const Args& a) {
        return StdItemFlyAnimation(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2), Arg(a, 3).integer()), Value();
      }));
  Def("StdItemDragAnimation", eng::Fn([this](const Args& a) {
        return StdItemDragAnimation(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2)), Value();
      }));
  Def("StdItemDropAnimation", eng::Fn([this](const Args& a) {
        return StdItemDropAnimation(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2), Arg(a, 3).num(1)), Value();
      }));
  // Both maps can be written from outside. A value that is not an object is replaced by an empty
  // one, because keyed writes such as fly_items_[obj] = true need an object.
  DefField(
      "fly_items", [this] { return Value(fly_items_); },
      [this](const Value& v) { fly_items_ = v.json().is_object() ? v.json() : eng::Json::object(); });
  DefField(
      "InventoryItemAddFly", [this] { return Value(add_fly_); },
      [this](const Value& v) { add_fly_ = v.json().is_object() ? v.json() : eng::Json::object(); });
  DefField("is_opened_for_taskheader", [this] { return Value(for_taskheader_); });
  DefField("is_inventory_opened", [this] { return Value(opened_); });
  DefField("count_visible_objects", [this] { return Value(size_); });
  DefField("m_left_object_index", [this] { return Value(left_); });
  DefField("m_dragging_object", [this] { return dragging_.empty() ? Value() : Value(dragging_); });
  DefField("m_objects", [this] {
    eng::Json list = eng::Json::array();
    for (const Entry& e : objects_) list.push_back({{"name", e.name}, {"count", e.count}});
    return Value(list);
  });
}

// --- set-up --------------------------------------------------------------------

void IntInventory::Init(const eng::Value& z) {
  fly_items_ = eng::Json::object();
  // The header variant of the look stands in for the plain one.
  LoadImplementation("inventory", eng::Mod(kTaskHeader) ? "int_taskheader_inventory_impl" : "");
  pitch_ = Const("ITEM_POSITION_OFFSET", 106);
  item_scale_ = Const("ITEM_SCALE", 0.85);
  move_time_ = Const("ITEM_MOVE_ANIM_TIME", 0.3);
  keep_items_ = eng::CallIf(impl(), "DONT_DELETE_ITEMS").truthy() || !eng::Mod(impl());

  objects_.clear();
  params_.clear();
  positions_.clear();
  size_ = eng::ToInt(eng::E().config().Num("inventory_size", 0), 0, 1000, 0);
  if (size_ == 0) eng::Log("int_inventory: no inventory_size configured; the window has no slots");
  left_ = 0;
  dragging_.clear();
  moving_ = opened_ = hover_ = for_taskheader_ = false;
  autohide_ = true;
  fly_count_ = 0;

  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate("inventory");
  Listen(Command_Inventory_DecreaseZ, [this](eng::Json&) { root().z(root().z() - 1); });
  Listen(Command_Inventory_IncreaseZ, [this](eng::Json&) { root().z(root().z() + 1); });

  block_ = false;
  if (root().exists() && !eng::Exists(kAutoCloseTimer)) eng::Create(eng::Kind::Timer, kAutoCloseTimer, root());
}

double IntInventory::Const(const char* name, double def) const {
  Value v = eng::CallIf(impl(), name);
  return v.is_number() ? v.num(def) : def;
}

std::string IntInventory::ShortName(const std::string& item) {
  return Interface::GetObjectName(item).value_or(item);
}

int IntInventory::IndexOf(const std::string& item) const {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].name == item) return static_cast<int>(i);
  return -1;
}

// -1 stands for hidden on the left and size for hidden on the right. With left 2 and size 5, item
// 1 gives -1, item 4 gives slot 2 and item 7 gives 5. MoveObjects compares these values to choose
// arrows and animations.
int IntInventory::SlotPosition(int i, int left, int size) {
  if (i < left) return -1;
  if (i - left < size) return i - left;
  return size;
}

bool IntInventory::fly_item(const std::string& node) const {
  auto it = fly_items_.find(node);
  return it != fly_items_.end() && it->is_boolean() && it->get<bool>();
}

int IntInventory::add_fly(const std::string& item) const {
  auto it = add_fly_.find(item);
  return it != add_fly_.end() && it->is_number() ? it->get<int>() : 0;
}

// --- opening and closing -----------------------------------------------------------

void IntInventory::Show(const eng::Value& hover) {
  hover_ = hover.truthy();
  // A closed bar opens only with a reason to stay open: a flight, autohide switched off or hover.
  // Otherwise, and when the bar is open already, the call ends in Hide(false), which clears hover_
  // and arms the close check.
  if (!opened_ && (fly_count_ > 0 || !autohide_ || hover_)) {
    block_ = true;
    eng::O(kBack).input(false);
    eng::O(kAutoCloseTimer).timer_start(kAutoCloseTime, [this] { Hide(false); });
    opened_ = true;
    Animate("ShowAnim", "show");
    return;
  }
  Hide(false);
}

void IntInventory::Hide(const eng::Value& hover) {
  // Nil leaves hover_ as it is, so Land can ask for the close check without ending a hover; true
  // or false overwrites it. StartHide runs after kCloseCheckTime, not at once.
  if (!hover.is_nil()) hover_ = hover.truthy();
  ArmMoveTimer(kCloseCheckTime, [this] { StartHide(); });
}

void IntInventory::StartHide() {
  // The reasons to stay open are tested when the timer fires, not when Hide was called, so a
  // flight begun in between still holds the bar open. A refusal arms nothing new; the landing
  // calls Hide again.
  if (for_taskheader_ || !opened_ || hover_ || fly_count_ != 0 || !autohide_) return;
  opened_ = false;
  Animate("HideAnim", "hide");
}

void IntInventory::ArmMoveTimer(double t, eng::Handler h) {
  eng::Obj timer(kMoveTimer);
  if (!timer.exists()) {
    eng::Log("int_inventory: no timer " + std::string(kMoveTimer));
    return;
  }
  timer.timer_start(t, std::move(h));
}

void IntInventory::SetAutohide(bool flag, bool force) {
  autohide_ = flag;
  // force matters only together with flag false: the bar then counts as open at once, and no
  // "show" animation is started here. Otherwise only the flag changes, and the next Show or
  // StartHide reads it.
  if (!flag && force) {
    opened_ = true;
    eng::CallIf(impl(), "ForceShow");
  }
}

void IntInventory::ShowForTaskHeader() {
  Animate("TaskHeaderShowAnim", "taskheader_show");
  for_taskheader_ = true;
  opened_ = true;
}

void IntInventory::HideForTaskHeader() {
  Animate("TaskHeaderHideAnim", "taskheader_hide");
  for_taskheader_ = false;
  opened_ = false;
}

void IntInventory::Switch() {
  if (eng::Mod(kTaskHeader)) eng::Call(kTaskHeader, "MouseDown", {"inventory"});
}

// --- the handshake -------------------------------------------------------------------

void IntInventory::OnAnimEnd(const std::string& id, const eng::Json& params) {
  // Show raised this lock. The next animation end, whatever its id, gives the background its input
  // back and restarts the auto-close wait.
  if (block_) {
    eng::O(kAutoCloseTimer).timer_start(kAutoCloseTime, [this] { Hide(false); });
    eng::O(kBack).input(true);
    block_ = false;
  }
  const std::string item = params.value("item", "");
  if (id == "taskheader_hide") {
    for_taskheader_ = false;
    opened_ = false;
  } else if (IdHas(id, "item_fly")) {
    Land(id);
  } else if (IdHas(id, "item_move")) {
    moving_ = false;
  } else if (IdHas(id, "item_drag")) {
    dragging_ = item;
    eng::O(item).input(true);
  } else if (IdHas(id, "item_drop")) {
    eng::O(item).input(true);
    --fly_count_;
    Hide(false);
  }
}

void IntInventory::Land(const std::string& id) {
  // An id no longer in the map may belong to a flight that AddObject landed early to free the
  // carrier's name. The entry leaves fly_ins_ before the callback runs, so a callback that comes
  // back here cannot land it twice.
  auto it = fly_ins_.find(id);
  if (it == fly_ins_.end()) return;
  FlyIn f = std::move(it->second);
  fly_ins_.erase(it);
  if (eng::Exists(f.scene_obj)) eng::O(f.scene_obj).del();
  if (!f.callback.is_nil()) {
    if (IndexOf(f.item) >= 0) {
      f.callback();
    } else {
      // The item left the bar on the way: its callback is void, but the
      // part has landed.
      add_fly_[f.item] = std::max(0, add_fly(f.item) - 1);
    }
  }
  --fly_count_;
  if (eng::Exists(f.carrier)) eng::O(f.carrier).del();
  Hide(Value());
}

// --- content -------------------------------------------------------------------------

void IntInventory::AddObject(const std::string& item, const std::string& scene_obj_in, const eng::Value& callback) {
  // Adds one copy and, given a usable scene object, flies that object to the bar. The callback
  // then runs at landing; when no scene object is given or left, it runs at once.
  eng::Obj item_obj(item);
  if (!item_obj.exists()) {
    eng::Log("int_inventory: no item object " + item + "; nothing added");
    return;
  }
  std::string scene_obj = scene_obj_in;
  if (!scene_obj.empty()) eng::O(scene_obj).input(false);
  const eng::Json loading = eng::Send(eng::msg::kLevelLoading);
  if (!scene_obj.empty() && loading.value("loading", 0) == 1) {
    if (eng::Exists(scene_obj)) eng::O(scene_obj).del();
    scene_obj.clear();
  }
  const bool again = !scene_obj.empty() && added_.contains(scene_obj);
  if (!scene_obj.empty() && !again && !eng::Exists(scene_obj)) {
    eng::Log("int_inventory: no scene object " + scene_obj + "; " + item + " enters without a flight");
    scene_obj.clear();
  }

  int p = IndexOf(item);
  if (p >= 0) {
    ++objects_[p].count;
  } else {
    objects_.push_back({item, 1});
    p = static_cast<int>(objects_.size()) - 1;
    // Only the first copy saves the item's own handlers. By the second one the item already
    // carries the bar's handlers, and saving those would lose the originals and make RunOwn call
    // the bar again. DeleteObject puts the saved ones back.
    Params& pr = params_[item];
    pr = {true, item_obj.handler(eng::Ev::DragStart), item_obj.handler(eng::Ev::Drop),
          item_obj.handler(eng::Ev::Enter), item_obj.handler(eng::Ev::Leave)};
    const std::string self = name();
    item_obj.drag(true);
    item_obj.on(eng::Ev::DragStart, [self, item] { eng::CallIf(self, "StartDrag", {item}); });
    item_obj.on(eng::Ev::Drop, [self, item] { eng::CallIf(self, "StopDrag", {item}); });
    item_obj.on(eng::Ev::Enter, [self, item] { eng::CallIf(self, "MouseEnter", {item}); });
    item_obj.on(eng::Ev::Leave, [self, item] { eng::CallIf(self, "MouseLeave", {item}); });
  }

  // Scrolls just far enough to bring the item into the window: with size 5 and left_ 0, item 7
  // moves left_ to 3, so items 3 to 7 show.
  if (p <= left_)
    left_ = p;
  else
    while (p >= left_ + size_) ++left_;

  const int n = objects_[p].count;
  const int position = SlotPosition(p, left_, size_);
  const bool flies = !scene_obj.empty() && !again;
  const std::string hub = HubOf(item), sub = SubOf(item), node = NodeOf(item);
  // Only the first copy builds nodes: the hub in the slot row, sub in the hub, node in sub and the
  // item in node. MoveObjects later shifts the hub, and the rest moves with it.
  if (n == 1) {
    eng::Obj h = eng::Create(eng::Kind::Node, hub, eng::O(kSlotRow));
    h.x(pitch_ * position).y(0);
    positions_[item] = position;
    eng::Obj s = eng::Create(eng::Kind::Node, sub, h);
    // The fly-in reveals a new slot when it lands.
    s.visible(!flies);
    eng::Obj nd = eng::Create(eng::Kind::Node, node, s);
    nd.z(13).scale(item_scale_);
    item_obj.attach(nd);
    item_obj.pos(0, 0).input(true);
    eng::Create(eng::Kind::Sprite, "spr_int_inventory_" + ShortName(item) + "_back", s)
        .res("assets/interface/resources/item_back")
        .input(false)
        .blend(2)
        .z(0);
  }

  if (scene_obj.empty()) {
    if (!callback.is_nil()) RunOwn(HandlerOf(callback), "inventory add of " + item);
  } else {
    if (again) return;
    added_.insert(scene_obj);
    Value wrapper;
    if (!callback.is_nil()) {
      eng::O(hub).input(false);
      // Counts the callbacks still to come for this item. The wrapper lowers it at landing, and
      // Land does so itself when the item has gone and the wrapper is not run.
      add_fly_[item] = add_fly(item) + 1;
      const std::string self = name();
      wrapper = Value([self, hub, item, callback] {
        if (eng::Exists(hub)) eng::O(hub).input(true);
        if (auto* bar = eng::E().modules().Find<IntInventory>(self))
          bar->add_fly_[item] = std::max(0, bar->add_fly(item) - 1);
        RunOwn(HandlerOf(callback), "inventory add of " + item);
      });
    }
    Sfx("reserved/aud_get_inv_sfx");
    const std::string carrier = "fly_int_inventory_" + ShortName(item) + "_" + std::to_string(n);
    // A carrier of an earlier flight of this name lands first.
    for (const auto& [id, f] : fly_ins_)
      if (f.carrier == carrier) {
        // A copy is needed, because Land erases the entry that id refers to. The loop must end
        // right after, as its iterator is gone too.
        const std::string earlier = id;
        Land(earlier);
        break;
      }
    eng::Obj c = eng::Create(eng::Kind::Node, carrier, eng::O(kTop));
    eng::Obj so(scene_obj);
    // Taken before the attach, while the object still hangs in the scene. The carrier gets this
    // place and the object goes to (0, 0) inside it, so the flight starts where the object was
    // seen.
    eng::Point2 at = so.pos_in(eng::O(kTop));
    c.input(false).pos(at.x, at.y);
    so.attach(c);
    so.pos(0, 0);
    // Raised before the Show below, which opens a closed bar because a flight is under way.
    ++fly_count_;
    const std::string id = "item_fly_" + item + "_" + std::to_string(n);
    fly_ins_[id] = {item, scene_obj, carrier, n, wrapper};
    Animate("ItemFlyAnim", id, {carrier, sub, n}, {{"item", item}, {"obj", scene_obj}, {"position", position}, {"count", n}});
  }
  Show(Value());
  MoveObjects();
}

// Drops the whole entry, whatever its count, and gives the item object its own handlers back. A
// fly-in still under way is left to Land, which then skips the callback.
void IntInventory::DeleteObject(const std::string& item) {
  const int p = IndexOf(item);
  if (p < 0) return;
  const std::string node = NodeOf(item);
  if (dragging_ == item) {
    ItemFlightStop(node);
    dragging_.clear();
    SetCursor(CURSOR_DEFAULT);
    Hide(false);
  }
  if (fly_item(node)) {
    // Deleting the node below drops the way back's end: count it landed.
    fly_items_[node] = false;
    --fly_count_;
  }
  eng::Obj item_obj(item);
  item_obj.detach();
  // Keeps the window filled when the list shrinks: with left_ 2, size 5 and 7 items, deleting item
  // 4 moves left_ to 1, so the window covers items 1 to 5, the last of the six that remain.
  if (p < left_ || (p < left_ + size_ && left_ > 0)) --left_;
  objects_.erase(objects_.begin() + p);
  auto pr = params_.find(item);
  if (pr != params_.end()) {
    // An item that had no handler of its own gets the event switched off, or the bar's handler
    // would stay on it.
    auto put = [&](eng::Ev ev, const eng::Handler& h) {
      if (h)
        item_obj.on(ev, h);
      else
        item_obj.off(ev);
    };
    put(eng::Ev::DragStart, pr->second.drag_start);
    put(eng::Ev::Drop, pr->second.drop);
    put(eng::Ev::Enter, pr->second.enter);
    put(eng::Ev::Leave, pr->second.leave);
    params_.erase(pr);
  }
  positions_.erase(item);
  MoveObjects();
  if (keep_items_) {
    if (eng::Exists(kItemsHub))
      item_obj.attach(eng::O(kItemsHub));
    else
      eng::Log("int_inventory: no " + std::string(kItemsHub) + "; " + item + " stays loose");
  } else {
    item_obj.del();
  }
  if (eng::Exists(node)) eng::O(node).del();
  if (eng::Exists(HubOf(item))) eng::O(HubOf(item)).del();
  Hide(Value());
}

void IntInventory::InvSetDropable(const eng::Value& item, bool flag) {
  // Only items in the bar have params, so anything else is logged and ignored. With the flag
  // false, StopDrag runs neither the item's own handler nor the flight back.
  auto it = item.is_string() ? params_.find(item.str()) : params_.end();
  if (it == params_.end()) {
    eng::Log("EROR: Trying set dropable not existing object " + (item.is_nil() ? std::string("nil") : item.str()));
    return;
  }
  it->second.dropable = flag;
}

// --- layout and paging -----------------------------------------------------------------

void IntInventory::ArrowsOff() {
  for (const char* arrow : {"left", "right"}) {
    eng::O(std::string("obj_int_inventory_btn_") + arrow).input(false);
    if (eng::Has(impl(), "ArrowSetVisible"))
      eng::Call(impl(), "ArrowSetVisible", {arrow, false});
    else
      eng::O(std::string("spr_int_inventory_btn_") + arrow + "_na").visible(true);
  }
}

void IntInventory::ArrowOn(const std::string& arrow) {
  eng::O("obj_int_inventory_btn_" + arrow).input(true);
  if (eng::Has(impl(), "ArrowSetVisible"))
    eng::Call(impl(), "ArrowSetVisible", {arrow, true});
  else
    eng::O("spr_int_inventory_btn_" + arrow + "_na").visible(false);
}

void IntInventory::MoveObjects() {
  moving_ = true;
  // Both arrows go off first; in the loop an item hidden on one side turns that side's arrow on
  // again. With 7 items, size 5 and left_ 1, item 0 lights the left arrow and item 6 the right
  // one.
  ArrowsOff();
  for (size_t i = 0; i < objects_.size(); ++i) {
    const std::string& item = objects_[i].name;
    const int now = SlotPosition(static_cast<int>(i), left_, size_);
    auto old_it = positions_.find(item);
    const int old = old_it == positions_.end() ? now : old_it->second;
    positions_[item] = now;
    if (now == -1) ArrowOn("left");
    if (now == size_) ArrowOn("right");
    // Kind 1 is an item leaving the window, 2 one entering it and 0 one that shifts inside or
    // stays where it was. With size 5, going from slot 0 to -1 gives 1, and from 5 to 4 gives 2.
    int kind = 0;
    if ((old > -1 && now == -1) || (old < size_ && now == size_))
      kind = 1;
    else if ((old == -1 && now > -1) || (old == size_ && now < size_))
      kind = 2;
    Animate("ItemMoveAnim", "item_move_" + item, {HubOf(item), kind, pitch_ * now}, {{"item", item}});
  }
  // An empty bar starts no item_move animation, so this timer is what unlocks ArrowClick then.
  // With items, the end of a move may unlock it sooner.
  ArmMoveTimer(move_time_, [this] { moving_ = false; });
}

void IntInventory::ArrowClick(const std::string& arrow) {
  if (moving_) return;
  if (arrow == "left" && left_ > 0) {
    Sfx("reserved/aud_inv_next_stuff");
    --left_;
    MoveObjects();
  } else if (arrow == "right" && left_ + size_ < static_cast<int>(objects_.size())) {
    Sfx("reserved/aud_inv_next_stuff");
    ++left_;
    MoveObjects();
  }
}

void IntInventory::ShowObject(const std::string& item) {
  const int p = IndexOf(item);
  if (p < 0) return;
  if (p < left_) {
    left_ = p;
    MoveObjects();
  } else if (p >= left_ + size_) {
    left_ = std::max(0, p - size_ + 1);
    MoveObjects();
  }
}

// --- drag and drop -------------------------------------------------------------------------

void IntInventory::StartDrag(const std::string& item) {
  SetCursor(CURSOR_NULL);
  Animate("ItemDragAnim", "item_drag", {NodeOf(item), SubOf(item)}, {{"item", item}});
  dragging_ = item;
  eng::O(item).input(false);
  Sfx("reserved/aud_take_inventory");
  auto pr = params_.find(item);
  if (pr != params_.end()) RunOwn(pr->second.drag_start, "drag start of " + item);
}

void IntInventory::StopDrag(const std::string& item) {
  const std::string node = NodeOf(item);
  if (fly_item(node)) return;
  // Evaluated anew at each call, because the item's own drop handler may change the flag or delete
  // the item. An item without params counts as dropable, so after a deletion the flight is still
  // stopped and the cursor reset.
  auto dropable = [&] {
    auto pr = params_.find(item);
    return pr == params_.end() || pr->second.dropable;
  };
  if (IndexOf(item) >= 0 && dropable()) {
    // Copied: the handler may remove the item, and its params with it.
    eng::Handler own = params_[item].drop;
    RunOwn(own, "drop of " + item);
  }
  if (!dropable()) return;
  ItemFlightStop(node);
  eng::O(item).input(false);
  SetCursor(CURSOR_DEFAULT);
  if (eng::Exists(item) && dragging_ == item) FlyToInventory(item);
  dragging_.clear();
}

void IntInventory::FlyToInventory(const std::string& item) {
  // Holds the bar open during the way back. The end of "item_drop" lowers it again, or
  // DeleteObject does when the node is marked as flying.
  ++fly_count_;
  const std::string id = "item_drop_" + item;
  Animate("ItemDropAnim", id, {NodeOf(item), SubOf(item)}, {{"item", item}});
}

void IntInventory::MouseEnter(const std::string& item) {
  Animate("ItemMouseEnterAnim", "item_menter", {NodeOf(item)}, {{"item", item}});
  auto pr = params_.find(item);
  if (pr != params_.end()) RunOwn(pr->second.enter, "hover of " + item);
}

void IntInventory::MouseLeave(const std::string& item) {
  Animate("ItemMouseLeaveAnim", "item_mleave", {NodeOf(item)}, {{"item", item}});
  auto pr = params_.find(item);
  if (pr != params_.end()) RunOwn(pr->second.leave, "hover end of " + item);
}

// --- standard flights -----------------------------------------------------------------------

void IntInventory::StdItemFlyAnimation(const std::string& obj, const std::string& target, const eng::Value& end,
                                       int first) {
  StdItemFly(obj, target, end, first);
}

void IntInventory::StdItemDragAnimation(const std::string& obj, const std::string& target, const eng::Value& end) {
  ItemFlightRequest(
      {.type = eng::FlightType::InventoryToCursor, .obj_name = obj, .toobj_name = target, .end_trig = HandlerOf(end)});
}

void IntInventory::StdItemDropAnimation(const std::string& obj, const std::string& target, const eng::Value& end,
                                        double scale) {
  // The mark under obj refuses a second way back while the first is on, and StopDrag ignores drops
  // of an item whose node is marked.
  if (fly_item(obj)) return;
  fly_items_[obj] = true;
  ItemFlightRequest({.type = eng::FlightType::CursorToInventory,
                     .obj_name = obj,
                     .toobj_name = target,
                     .scale = scale,
                     .end_trig = HandlerOf(end)});
}

}  // namespace game
