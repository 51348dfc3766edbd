/*
 * Runs a strip of hidden-object pictures from Show to the end of the hide animation. Show builds a
 * chain of nodes per picture, swaps the picture's input handlers for the panel's own and lays out
 * the window. Later changes to the list or to left_ go through MoveObjects, which brings the nodes
 * into line. Motions are asked of the look under an id, and OnAnimEnd finishes the steps that need
 * it. Hide restores the handlers at once but leaves the pictures in their slots until its
 * animation ends, so ho_items_ has to outlive objects_.
 */
#include "game/shared/interface/int_itempanel.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/device.h"
#include "game/shared/common/events.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/item_flight.h"

namespace game {

namespace {

constexpr const char* kRow = "obj_int_itempanel";
constexpr const char* kParking = "int_itempanel_items_hub";
constexpr const char* kInterfaceHub = "interface_hub";

std::string Base(const std::string& picture) { return ShortName(picture); }
std::string Hub(const std::string& p) { return "hub_int_itempanel_" + Base(p); }
std::string Sub(const std::string& p) { return "sub_int_itempanel_" + Base(p); }
std::string Node(const std::string& p) { return "itm_int_itempanel_" + Base(p); }
std::string Back(const std::string& p) { return "spr_int_itempanel_" + Base(p) + "_back"; }

// Existing is not enough: an object whose input is off does not count as findable, and hints pass
// it over.
bool Live(const std::string& name) {
  eng::Obj o(name);
  return o.exists() && o.input();
}

std::vector<std::string> Names(const eng::Json& j) {
  std::vector<std::string> v;
  if (j.is_array())
    for (const eng::Json& n : j)
      if (n.is_string()) v.push_back(n.get<std::string>());
  return v;
}

eng::Json Target(const std::string& name) {
  eng::Point2 p = eng::O(name).world();
  return {{"pos_x", p.x}, {"pos_y", p.y}, {"obj_name", name}};
}

std::string ShownShort() { return ShortName(eng::CallIf("room", "GetCurrent").str()); }

}  // namespace

// The shape of "hint" picks the form: "a" gives one group {a}, ["a","b"] gives a Pair {a,b}, and
// [["a","b"],["c"]] gives Steps {a,b} and {c}. Only the first element is looked at to tell Pair
// from Steps. Without a hint there are no groups, so the picture is never offered as one.
HoItemRecord HoItemRecord::From(const eng::Json& j) {
  HoItemRecord r;
  r.name = Text(&j, "name");
  const eng::Json* h = j.is_object() ? Find(j, {"hint"}) : nullptr;
  if (!h) return r;
  if (h->is_string()) {
    r.groups.push_back({h->get<std::string>()});
  } else if (h->is_array() && !h->empty() && (*h)[0].is_array()) {
    r.form = HintForm::Steps;
    for (const eng::Json& g : *h) r.groups.push_back(Names(g));
  } else if (h->is_array()) {
    r.form = HintForm::Pair;
    r.groups.push_back(Names(*h));
  }
  return r;
}

IntItemPanel::IntItemPanel() : WidgetCore("int_itempanel") {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Show", this, &IntItemPanel::Show);
  Def("Hide", this, &IntItemPanel::Hide);
  Def("AddObject", this, &IntItemPanel::AddObject);
  Def("DeleteObject", this, &IntItemPanel::DeleteObject);
  Def("ShowObject", this, &IntItemPanel::ShowObject);
  Def("ArrowClick", this, &IntItemPanel::ArrowClick);
  Def("ShowHoHint", this, &IntItemPanel::ShowHoHint);
  Def("TryCompleteHo", this, &IntItemPanel::TryCompleteHo);
  Def("StdItemDragAnimation", this, &IntItemPanel::StdItemDragAnimation);
  // Wrapped by hand so that a call without the fourth argument gets a scale of 1.
  Def("StdItemDropAnimation", eng::Fn([this](const Args& a) -> Value {
        StdItemDropAnimation(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2), Arg(a, 3).num(1));
        return {};
      }));
  Def("StdItemFlyAnimation", this, &IntItemPanel::StdItemFlyAnimation);
  Def("StartDrag", this, &IntItemPanel::StartDrag);
  Def("StopDrag", this, &IntItemPanel::StopDrag);
  DefField("count_visible_objects", [this] { return Value(slots_); });
  DefField("m_left_object_index", [this] { return Value(left_); });
  DefField("m_dragging_object", [this] { return dragging_.empty() ? Value() : Value(dragging_); });
}

void IntItemPanel::Init(const eng::Value& z) {
  LoadImplementation("itempanel");
  eng::Value size = eng::E().config().Get("inventory_size");
  slots_ = eng::ToInt(size.num(0), 1, 1000, 0);
  // Zero marks a setting that gave no usable count; the strip must have at least one slot for the
  // window arithmetic to hold.
  if (slots_ == 0) {
    eng::Log("item panel: no inventory_size in the configuration; 7 slots");
    slots_ = 7;
  }
  // No list until the first Show: a hint asked before it sends nothing.
  objects_.reset();
  left_ = 0;
  saved_.clear();
  dragging_.clear();
  already_hide_.reset();
  first_move_ = false;
  ho_items_.reset();
  items_hub_.clear();
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate("itempanel");
  Listen(eng::msg::kDebugKey, [](eng::Json& p) {
    // The space key wins the scene on the spot (debug builds only).
    if (DebugKeyOf(p) == 32) eng::Send(Event_DialogHo_Show);
  });
}

std::optional<std::vector<std::string>> IntItemPanel::pictures() const {
  if (!objects_) return std::nullopt;
  std::vector<std::string> v;
  for (const HoItemRecord& r : *objects_) v.push_back(r.name);
  return v;
}

double IntItemPanel::Offset() const { return eng::CallIf(impl(), "ITEM_POSITION_OFFSET").num(105); }

int IntItemPanel::IndexOf(const std::string& picture) const {
  if (!objects_) return -1;
  for (size_t i = 0; i < objects_->size(); ++i)
    if ((*objects_)[i].name == picture) return static_cast<int>(i);
  return -1;
}

// With 7 slots and left_ at 2, index 1 gives -1, index 2 gives 0, index 8 gives 6 and index 9
// gives 7. Pictures outside the window thus share one waiting place on their side.
int IntItemPanel::Place(int i) const {
  if (i < left_) return -1;
  if (i - left_ < slots_) return i - left_;
  return slots_;
}

// The click zone is switched in either case; the "_na" sprite is the fallback for a look that does
// not draw its arrows itself.
void IntItemPanel::SetArrow(const std::string& arrow, bool on) {
  eng::Obj zone("obj_int_itempanel_btn_" + arrow);
  if (zone.exists()) zone.input(on);
  if (eng::Has(impl(), "ArrowSetVisible")) {
    eng::Call(impl(), "ArrowSetVisible", {arrow, on});
    return;
  }
  eng::Obj na("spr_int_itempanel_btn_" + arrow + "_na");
  if (na.exists()) na.visible(!on);
}

void IntItemPanel::MoveObjects() {
  if (!objects_ || objects_->empty()) return;
  // Both arrows start off, and the loop turns one on only when some picture lies past that edge.
  SetArrow("left", false);
  SetArrow("right", false);
  const double pitch = Offset();
  for (size_t i = 0; i < objects_->size(); ++i) {
    const std::string& pic = (*objects_)[i].name;
    int p = Place(static_cast<int>(i));
    if (p == -1) SetArrow("left", true);
    if (p == slots_) SetArrow("right", true);
    eng::Obj hub(Hub(pic));
    if (!hub.exists()) continue;
    double x = pitch * p;
    // On the first layout after Show there is no earlier position to move from, so pictures are
    // set in place with a flag for being inside the window.
    if (first_move_) {
      bool in = p > -1 && p < slots_;
      eng::Call(impl(), "ItemSet", {hub.name(), x, in ? 1 : 0});
      continue;
    }
    // The old slot is read back from the node's x. Kind 1 leaves the window, 2 enters it, 0 is any
    // other move. Paging right from left_ 0 with 7 slots and a pitch of 105 sends index 0 from
    // slot 0 to -1 (kind 1, x -105) and index 7 from slot 7 to 6 (kind 2, x 630).
    double old = hub.x() / pitch;
    int kind = 0;
    if ((old > -1 && p == -1) || (old < slots_ && p == slots_))
      kind = 1;
    else if ((old == -1 && p > -1) || (old == slots_ && p < slots_))
      kind = 2;
    std::string id = "item_move_" + pic;
    Record(id, {{"name", pic}});
    eng::Call(impl(), "ItemMoveAnim", {hub.name(), kind, x, id});
  }
  first_move_ = false;
}

// Copies whatever handlers the picture has now, so it must run before they are replaced. The array
// follows kTaken: 0 drag start, 1 drop, 2 enter, 3 leave; StartDrag, StopDrag and RunSaved rely on
// these numbers.
void IntItemPanel::SaveHandlers(const std::string& picture) {
  eng::Obj o(picture);
  Handlers h;
  for (size_t k = 0; k < kTaken.size(); ++k) h[k] = o.handler(kTaken[k]);
  saved_[picture] = std::move(h);
}

// Builds row, hub, sub, item, picture, each under the one before. MoveObjects shifts the hub,
// while drags and hover act on the item node, so paging and flights do not fight over one
// position. Nodes that already exist under these names are reused.
void IntItemPanel::MakeSlot(const std::string& picture, int index) {
  eng::Obj row(kRow);
  if (!row.exists()) {
    eng::Log("item panel: no slot row " + std::string(kRow));
    return;
  }
  auto node = [](eng::Kind kind, const std::string& n, const eng::Obj& parent) {
    eng::Obj o(n);
    if (!o.exists()) o = eng::Create(kind, n, parent);
    o.attach(parent);
    return o;
  };
  eng::Obj hub = node(eng::Kind::Node, Hub(picture), row);
  hub.pos(Offset() * index, 0);
  eng::Obj sub = node(eng::Kind::Node, Sub(picture), hub);
  eng::Obj pic(picture);
  eng::Obj item = node(eng::Kind::Node, Node(picture), sub);
  // The rectangle is centred on the node: a picture 200 wide spans -100 to 100.
  double w = pic.w(), h = pic.h();
  item.z(13).scale(eng::CallIf(impl(), "ITEM_SCALE").num(0.68)).rect(-w / 2, -h / 2, w, h);
  eng::Obj back = node(eng::Kind::Sprite, Back(picture), sub);
  back.res("assets/interface/resources/item_back").input(false).blend(2).z(0);
  pic.attach(item);
  pic.pos(0, 0).input(true);
}

void IntItemPanel::Show(const eng::Json& ho_items) {
  objects_ = std::vector<HoItemRecord>{};
  saved_.clear();
  std::vector<std::string> kept;
  if (!ho_items.is_array()) eng::Log("item panel: Show without a list");
  std::string self = name();
  for (const eng::Json& j : ho_items.is_array() ? ho_items : eng::Json::array()) {
    HoItemRecord r = HoItemRecord::From(j);
    // The name is kept even when the picture is missing, so ho_items_ mirrors the whole list while
    // objects_ holds only pictures that were found.
    kept.push_back(r.name);
    eng::Obj pic(r.name);
    if (!pic.exists()) {
      eng::Log("item panel: no picture " + r.name + "; left out");
      continue;
    }
    SaveHandlers(r.name);
    std::string n = r.name;
    // The handlers carry the panel's name and the picture's, not pointers, and look the panel up
    // when they fire.
    pic.on(eng::Ev::DragStart, [self, n] { eng::Call(self, "StartDrag", {n}); });
    pic.on(eng::Ev::Drop, [self, n] { eng::Call(self, "StopDrag", {n}); });
    pic.on(eng::Ev::Enter, [self, n] {
      if (auto* p = eng::E().modules().Find<IntItemPanel>(self)) p->RunSaved(n, 2);
    });
    pic.on(eng::Ev::Leave, [self, n] {
      if (auto* p = eng::E().modules().Find<IntItemPanel>(self)) p->RunSaved(n, 3);
    });
    objects_->push_back(std::move(r));
  }
  left_ = 0;
  items_hub_ = "obj_" + ShownShort() + "_items";
  if (eng::Exists(items_hub_) && eng::Exists(kInterfaceHub))
    eng::O(items_hub_).attach(eng::O(kInterfaceHub));
  else
    eng::Log("item panel: no picture holder " + items_hub_ + " or no " + kInterfaceHub);
  already_hide_ = false;
  first_move_ = true;
  ho_items_ = std::move(kept);
  // Slots must exist before MoveObjects runs, since it skips a picture that has no hub.
  for (size_t i = 0; i < objects_->size(); ++i) MakeSlot((*objects_)[i].name, static_cast<int>(i));
  StandardShow();
  MoveObjects();
}

void IntItemPanel::RunSaved(const std::string& picture, size_t which) {
  // Hover zooms the picture node, then the scene's own handler runs.
  if (which == 2 || which == 3) {
    bool enter = which == 2;
    std::string id = enter ? "item_menter" : "item_mleave";
    Record(id, {{"name", picture}});
    eng::Call(impl(), enter ? "ItemMouseEnterAnim" : "ItemMouseLeaveAnim", {Node(picture), id});
  }
  // Only a picture that had its own handler for this event runs one; the zoom happens regardless.
  auto it = saved_.find(picture);
  if (it != saved_.end() && it->second[which]) eng::E().Run(it->second[which], "item panel " + picture);
}

void IntItemPanel::StartDrag(const std::string& picture) {
  if (IndexOf(picture) < 0) return;
  dragging_ = picture;
  // Input stays off during the flight to the cursor; OnAnimEnd turns it on again at "item_drag".
  eng::O(picture).input(false);
  SetCursor(CURSOR_NULL);
  Record("item_drag", {{"name", picture}});
  eng::Call(impl(), "ItemDragAnim", {Node(picture), Sub(picture), "item_drag"});
  auto it = saved_.find(picture);
  if (it != saved_.end() && it->second[0]) eng::E().Run(it->second[0], "item panel " + picture);
}

// Ends the drag: the flight is stopped first, then the scene's drop handler decides the outcome. A
// picture still on the panel afterwards flies back to its slot, and OnAnimEnd gives it input again
// when it lands.
void IntItemPanel::StopDrag(const std::string& picture) {
  ItemFlightStop(Node(picture));
  if (eng::Exists(picture)) eng::O(picture).input(false);
  auto it = saved_.find(picture);
  if (it != saved_.end() && it->second[1]) {
    // Run from a copy, because the handler may lead to Hide, which clears saved_ and would destroy
    // the handler while it runs.
    eng::Handler drop = it->second[1];
    eng::E().Run(drop, "item panel " + picture);
  }
  // The scene's drop may have found it, and so taken it off the panel.
  if (eng::Exists(picture) && IndexOf(picture) >= 0) {
    SetCursor(CURSOR_DEFAULT);
    std::string id = "item_drop_" + picture;
    Record(id, {{"name", picture}});
    eng::Call(impl(), "ItemDropAnim", {Node(picture), Sub(picture), id});
  }
  dragging_.clear();
  SetCursor(CURSOR_DEFAULT);
}

void IntItemPanel::Hide() {
  // Before the first Show the flag is unset, which does not equal true, so an early Hide still
  // goes through.
  if (already_hide_ == true) return;
  already_hide_ = true;
  // DeleteObject leaves its entry in saved_, so a picture parked during the scene gets its
  // handlers back here too.
  for (auto& [picture, handlers] : saved_) {
    eng::Obj o(picture);
    if (!o.exists()) continue;
    for (size_t k = 0; k < kTaken.size(); ++k) {
      if (handlers[k])
        o.on(kTaken[k], handlers[k]);
      else
        o.off(kTaken[k]);
    }
  }
  objects_.reset();
  saved_.clear();
  left_ = 0;
  dragging_.clear();
  StandardHide();
}

void IntItemPanel::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "show") {
    root().input(true);
  } else if (id == "hide") {
    root().active(false).visible(false);
    if (!ho_items_) return;
    // Goes by the full list from Show, so parked pictures return to the scene's holder as well.
    // Each picture is moved out before its hub is deleted, as it may still hang beneath it.
    for (const std::string& pic : *ho_items_) {
      if (eng::Exists(pic) && eng::Exists(items_hub_))
        eng::O(pic).attach(eng::O(items_hub_));
      else if (!eng::Exists(pic))
        eng::Log("item panel: picture " + pic + " is gone; not given back");
      if (eng::Exists(Hub(pic))) eng::O(Hub(pic)).del();
    }
  } else if (id == "item_drag" || id.rfind("item_drop_", 0) == 0) {
    std::string pic = Text(&params, "name");
    if (eng::Exists(pic)) eng::O(pic).input(true);
  }
}

// Puts back a picture that Show listed but that is off the panel now. For a room whose short name
// is "cellar", task "key" means picture itm_cellar_key, with spr_cellar_key as its hint. The
// picture must still exist, so one that DeleteObject deleted cannot return.
void IntItemPanel::AddObject(const std::string& task) {
  if (!objects_ || !ho_items_) {
    eng::Log("item panel: AddObject " + task + " while hidden");
    return;
  }
  std::string short_name = ShownShort();
  std::string pic = "itm_" + short_name + "_" + task;
  bool listed = false;
  for (const std::string& n : *ho_items_) listed = listed || n == pic;
  if (!listed || IndexOf(pic) >= 0 || !eng::Exists(pic)) {
    eng::Log("item panel: AddObject " + task + " is no withheld picture of the list");
    return;
  }
  HoItemRecord r;
  r.name = pic;
  r.groups.push_back({"spr_" + short_name + "_" + task});
  objects_->push_back(std::move(r));
  SaveHandlers(pic);
  // A returned picture is neither dragged nor zoomed.
  eng::Obj o(pic);
  o.drag(false);
  for (eng::Ev ev : kTaken) o.on(ev, [] {});
  MakeSlot(pic, static_cast<int>(objects_->size()) - 1);
  ShowObject(pic);
}

void IntItemPanel::DeleteObject(const std::string& picture) {
  int p = IndexOf(picture);
  if (p < 0) return;
  // Reached when a drop handler removes the picture being dragged; the drag is closed here, and
  // StopDrag then finds it off the panel and starts no flight back.
  if (dragging_ == picture) {
    ItemFlightStop(Node(picture));
    dragging_.clear();
    SetCursor(CURSOR_DEFAULT);
  }
  eng::Obj pic(picture);
  if (pic.exists()) pic.detach();
  // Removing a picture left of the window shifts the indices, so left_ follows to keep the same
  // pictures in view. Inside the window it also steps back when it can: with 7 slots and left_ 2,
  // deleting index 4 brings index 1 in from the left, and those right of the gap keep their slots.
  if (p < left_)
    --left_;
  else if (p < left_ + slots_ && left_ > 0)
    --left_;
  objects_->erase(objects_->begin() + p);
  MoveObjects();
  ItemFlightStop(Node(picture));
  if (pic.exists()) {
    // The look chooses between parking and deletion; only a parked picture can come back through
    // AddObject.
    if (eng::CallIf(impl(), "DONT_DELETE_ITEMS").truthy() && eng::Exists(kParking))
      pic.attach(eng::O(kParking));
    else
      pic.del();
  }
  if (eng::Exists(Hub(picture))) eng::O(Hub(picture)).del();
}

// Scrolls no further than needed: with 7 slots, index 9 sets left_ to 3 and lands in the last
// slot. A picture already in view moves nothing.
void IntItemPanel::ShowObject(const std::string& picture) {
  int p = IndexOf(picture);
  if (p < 0) return;
  if (p < left_)
    left_ = p;
  else if (p >= left_ + slots_)
    left_ = p - slots_ + 1;
  else
    return;
  MoveObjects();
}

void IntItemPanel::ArrowClick(const std::string& arrow) {
  if (!objects_) return;
  int n = static_cast<int>(objects_->size());
  // Keeps the window within the list: 9 pictures in 7 slots allow left_ from 0 to 2, and a click
  // past either end is ignored.
  if (arrow == "left" && left_ > 0)
    --left_;
  else if (arrow == "right" && left_ + slots_ < n)
    ++left_;
  else
    return;
  MoveObjects();
}

// Gathers the live groups of the pictures on the panel, draws one at random and sends its targets.
// Each live group is a separate candidate, so a picture with two of them is twice as likely as a
// picture with one.
void IntItemPanel::ShowHoHint() {
  if (!objects_) return;
  struct Candidate {
    const HoItemRecord* rec;
    const std::vector<std::string>* target;
  };
  std::vector<Candidate> candidates;
  for (const HoItemRecord& r : *objects_) {
    for (const auto& g : r.groups) {
      // A Pair needs either of its two objects live; the other forms need all of them. An empty
      // group never qualifies.
      bool live = !g.empty();
      if (r.form == HoItemRecord::HintForm::Pair)
        live = (!g.empty() && Live(g[0])) || (g.size() > 1 && Live(g[1]));
      else
        for (const std::string& n : g) live = live && Live(n);
      if (live) candidates.push_back({&r, &g});
    }
  }
  if (candidates.empty()) {
    eng::Send(Event_HoHint_NoObjects);
    return;
  }
  const Candidate& c = candidates[eng::RandInt(0, static_cast<int>(candidates.size()) - 1)];
  eng::Json hint = eng::Json::array();
  std::string base = Base(c.rec->name);
  // The picture itself joins the hint, flagged as lying on the panel, only if a live scene object
  // shares its base name.
  if ((Live("obj_" + base) || Live("spr_" + base)) && eng::Exists(c.rec->name)) {
    eng::Json t = Target(c.rec->name);
    t["itempanel"] = true;
    hint.push_back(t);
  }
  // Checked again per object, because a Pair may qualify with just one live member.
  for (const std::string& n : *c.target)
    if (Live(n)) hint.push_back(Target(n));
  eng::Send(Command_Effect_ShowHoHint, {{"hint", hint}});
}

// Only a panel that is shown and has run empty wins; a hidden one has no list and does not count.
void IntItemPanel::TryCompleteHo() {
  if (objects_ && objects_->empty() && already_hide_ == false) eng::Send(Event_DialogHo_Show);
}

void IntItemPanel::StdItemDragAnimation(const std::string& obj, const std::string& target, const eng::Value& end) {
  ItemFlightRequest(
      {.type = eng::FlightType::InventoryToCursor, .obj_name = obj, .toobj_name = target, .end_trig = HandlerOf(end)});
}

void IntItemPanel::StdItemDropAnimation(const std::string& obj, const std::string& target, const eng::Value& end,
                                        double scale) {
  ItemFlightRequest({.type = eng::FlightType::CursorToInventory,
                     .obj_name = obj,
                     .toobj_name = target,
                     .scale = scale,
                     .end_trig = HandlerOf(end)});
}

void IntItemPanel::StdItemFlyAnimation(const std::string& obj, const std::string& target, const eng::Value& end,
                                       int first) {
  ItemFlightRequest({.type = eng::FlightType::SceneToInventory,
                     .obj_name = obj,
                     .toobj_name = target,
                     .show = first,
                     .end_trig = HandlerOf(end)});
}

}  // namespace game
