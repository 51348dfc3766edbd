/*
 * Turns arriving parts of multi-part items into a complete, draggable item. A collector defined
 * per item calls Collect, which steps the item's counter, shows the part's layer and ends in
 * DragCheck; ProcessDragChecker reaches the same check by name. DragCheck decides from the parts'
 * flights and events whether the item may be dragged, and keeps the first hover handler in
 * `hover_` so that its own can run it.
 */
#include "game/levels/common/story_inv.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"

namespace game {

StoryInv::StoryInv(const std::string& name, const std::string& chapter, CompoundItemsMaker make,
                   std::vector<MultiPartItem> items)
    : eng::Module(name), compound_(MakeCompoundItems(*this, chapter, make)), items_(std::move(items)) {
  // The HUD's buttons reach the puzzle of the view on screen.
  Def("Reset", [this](const eng::Args&) -> eng::Value { return compound_->Reset(), eng::Value(); });
  Def("Skip", [this](const eng::Args&) -> eng::Value { return compound_->Skip(), eng::Value(); });
  for (const MultiPartItem& it : items_) {
    // The handler keeps the item's name and looks the record up when called, so it holds no
    // reference into `items_`.
    std::string item = it.item;
    Def(it.collector, [this, item](const eng::Args& a) -> eng::Value {
      for (const MultiPartItem& m : items_)
        if (m.item == item) Collect(m, eng::Arg(a, 0).str());
      return {};
    });
  }
  Def("ProcessDragChecker", [this](const eng::Args& a) -> eng::Value {
    DragCheck(eng::Arg(a, 0).str(), eng::Arg(a, 1).str(), TextList(eng::Arg(a, 2)));
    return {};
  });
}

void StoryInv::Collect(const MultiPartItem& item, const std::string& event) {
  if (std::find(item.parts.begin(), item.parts.end(), event) == item.parts.end()) {
    eng::Log(name() + ": " + event + " is no part of " + item.item);
    return;
  }
  // Only a leading "inv_" is cut: "inv_rose" steps the counter "anm_rose".
  const std::string short_name = item.item.substr(item.item.rfind("inv_", 0) == 0 ? 4 : 0);
  eng::Obj counter("anm_" + short_name);
  if (counter.exists()) counter.set_frame(counter.seq(), counter.frame() + 1);
  if (item.layers) {
    // The item's own number table goes before the number read from the event. With neither, n
    // stays 0 and "inv_rose0" is tried.
    int n = 0;
    if (auto it = item.numbers.find(event); it != item.numbers.end())
      n = it->second;
    else if (auto num = ld().NumberFromString(event))
      n = static_cast<int>(*num);
    eng::Obj layer(item.item + std::to_string(n));
    if (layer.exists()) layer.visible(true);
  }
  DragCheck(item.item, event, item.parts);
}

bool StoryInv::UseCheck(const std::string&, const std::string& event, const std::vector<std::string>& parts) {
  int done = 0;
  for (const std::string& p : parts) done += cmn().IsEventDone(p) ? 1 : 0;
  // An event already done is not counted twice. With three parts, two done and the third arriving,
  // 2 + 1 == 3 completes the set.
  const bool counted = std::find(parts.begin(), parts.end(), event) != parts.end() && !cmn().IsEventDone(event);
  return done + (counted ? 1 : 0) == static_cast<int>(parts.size());
}

void StoryInv::DragCheck(const std::string& item, const std::string& event, const std::vector<std::string>& parts) {
  eng::Obj o(item);
  if (!o.exists()) {
    eng::Log(name() + ": no item " + item + " to check");
    return;
  }
  // The bar counts each item's flights under way once one has started.
  const eng::Json flights = eng::CallIf("int_inventory", "InventoryItemAddFly").json();
  // With a flight count for the item, it must be back to 0 and the arriving part counts as done;
  // without one, the events alone decide.
  bool ready;
  if (flights.is_object() && flights.contains(item) && flights[item].is_number())
    ready = flights[item].get<double>() == 0 && UseCheck(item, event, parts);
  else
    ready = ld().CheckRequirements(Requirements(parts));

  if (ready) {
    // Saved only once: on a later check the Enter handler is already the one set below, which
    // would then run itself.
    if (!hover_.count(item)) hover_[item] = o.handler(eng::Ev::Enter);
    o.drag(true);
    o.on(eng::Ev::Down, nullptr);
    o.on(eng::Ev::Enter, [this, item] {
      auto it = hover_.find(item);
      if (it != hover_.end() && it->second) eng::E().Run(it->second, item + " hover");
      eng::CallIf("interface", "PopupShow", {"pop_" + item + "_all"});
    });
  } else {
    o.drag(false);
  }
  eng::CallIf("interface", "CheckInvPlus");
}

std::function<void()> StoryInv::PlaceAction(const std::string& place, const std::string& action,
                                            const std::string& item) {
  // The strings are captured by value because the action runs after this call has returned.
  return [place, action, item] {
    eng::Args args;
    if (!item.empty()) args.push_back(item);
    eng::Call(place, action, args);
  };
}

void StoryInv::PublishInvSetDropable() {
  ld().InvSetDropable = [](const std::string& item, bool on, bool once) {
    // The bar is looked up at each call, so publishing may come before it is loaded.
    if (eng::Mod("int_inventory"))
      eng::Call("int_inventory", "InvSetDropable", {item, on, once});
    else
      eng::Log("InvSetDropable: no inventory bar for " + item);
  };
}

}  // namespace game
