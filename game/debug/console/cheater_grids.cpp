// The fast-travel board of every place and the board of waiting inventory items.
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"

namespace game {

using namespace cheat;

namespace {
constexpr const char* kTravelRoot = "cheater_fasttravel_content";
constexpr const char* kTravelBack = "cheater_fasttravel_back_current";
constexpr const char* kTravelLock = "cheater_fast_travel_grid";
constexpr double kStagger = 0.015;
constexpr double kSlide = 0.3;
// More than the board's height of 768, so entries start below the screen when opening and end
// above it when closing.
constexpr double kOffscreen = 800;
constexpr const char* kInvRoot = "cheater_inventory_content";
constexpr const char* kInvMoved = "cheater_inventory_content_moved";
constexpr const char* kCell = "cheater_inventory_item_";
constexpr int kPerRow = 13;

Cheater* Self() { return dynamic_cast<Cheater*>(eng::Mod("cheater")); }

// A closed board is detached, not deleted, so existence alone does not tell. It counts as open
// only while it hangs directly under the display root.
bool Open(const char* root) {
  eng::Obj r(root);
  return r.exists() && r.parent().exists() && r.parent().name() == eng::DisplayRoot().name();
}

std::string Folder() {
  const std::string type = CurrentProgress();
  return type == "std" ? "level" : "level" + type;
}

// A name that divides into a single piece is returned whole.
std::string SecondWord(const std::string& m) {
  std::vector<std::string> pieces = ld().StringDivide(m);
  return pieces.size() > 1 ? pieces[1] : m;
}
}  // namespace

// With a level built, the board is laid out afresh on each call and then toggled; otherwise
// whatever was laid out before is toggled as it stands.
void Cheater::SetFastTravelGrid() {
  if (LevelBuilt()) {
    eng::Obj root(kTravelRoot);
    // Everything under the root goes, so the example objects copied below must live outside it.
    for (const eng::Obj& c : root.children()) c.del();
    Copy("cheater_fasttravel_back", kTravelBack, eng::Kind::Sprite, root);
    fast_travel_list_.clear();
    // Places are grouped by kind in this order, and a name with another prefix gets no thumbnail.
    for (const char* prefix : {"rm_", "mg_", "ho_"})
      for (const std::string& m : RoomNames())
        if (StartsWith(m, prefix)) fast_travel_list_.push_back(m);
    const int n = static_cast<int>(fast_travel_list_.size());
    // N becomes the smallest square side, at least 3, that holds all places: 9 give 3, 20 give 5.
    // The minimum also guarantees that row 0 exists below, even with no places.
    int N = 3;
    while (N * N < n) ++N;
    fast_travel_array_.assign(N, {});
    for (int i = 0; i < n; ++i) fast_travel_array_[i / N].push_back(fast_travel_list_[i]);
    // A thumbnail is 320 by 180 at N = 3 and shrinks as N grows; N = 5 gives s = 0.6, so 192 by
    // 108.
    const double s = 3.0 / N, w = 320 * s, h = 180 * s;
    const int c0 = static_cast<int>(fast_travel_array_[0].size());
    // The gaps come from the first row, which is never shorter than the others, so columns line
    // up. Five thumbnails 192 wide leave 64 for 6 gaps, floored to 10. Vertically, 768 - 540 - 60
    // leaves 168, so gy is 28. The first centre is then x = 10 + 96 = 106 and y = 28 + 54 + 30 =
    // 112.
    const double gx = std::floor((1024 - c0 * w) / (c0 + 1));
    const double gy = std::floor((768 - N * h - 60) / (N + 1));
    fast_travel_laid_.clear();
    for (int r = 1; r <= N; ++r)
      for (int k = 1; k <= static_cast<int>(fast_travel_array_[r - 1].size()); ++k) {
        const std::string& m = fast_travel_array_[r - 1][k - 1];
        const double x = (k - 1) * w + k * gx + w / 2, y = (r - 1) * h + r * gy + h / 2 + 30;
        eng::Obj thumb = Copy("cheater_fasttravel_example", "cheater_fasttravel_room_" + m, eng::Kind::Sprite, root);
        thumb.visible(true).input(true).res("assets/levels/" + Folder() + "/" + m + "/miniback");
        thumb.pos(x, y).scale(s);
        thumb.on(eng::Ev::Down,
                 [m] {
                   GotoPlace(m);
                   if (Cheater* c = Self()) c->SwtchFastTravelGrid();
                 })
            .on(eng::Ev::Enter,
                [name = thumb.name(), s] {
                  SetCursorShape(CURSOR_HAND);
                  eng::Obj t(name);
                  // Starting from the present scale avoids a jump when the pointer comes back
                  // before the shrinking has finished.
                  t.animate("scale", {{0, 0, {t.scale_x()}}, {0.3, 2, {1.075 * s}}});
                })
            .on(eng::Ev::Leave, [name = thumb.name(), s] {
              SetCursorShape(CURSOR_DEFAULT);
              eng::Obj t(name);
              t.animate("scale", {{0, 0, {t.scale_x()}}, {0.3, 3, {s}}});
            });
        eng::Obj cap = Copy("cheater_fasttravel_txt", "cheater_fasttravel_txt_" + m, eng::Kind::Text, root);
        cap.literal(SecondWord(m)).pos(x, y + h / 2 - 10);
        auto col = cap.color();
        if (StartsWith(m, "rm_")) cap.color(col[0], 0.5, 0.5);
        if (StartsWith(m, "mg_")) cap.color(col[0], 0.75, 1.0);
        if (StartsWith(m, "ho_")) cap.color(col[0], 1.0, 0.6);
        // The resting places are kept apart from the objects, because the slides change the
        // objects' y and later slides must still start or end at the right spot.
        fast_travel_laid_.push_back({m, x, y, y + h / 2 - 10, s});
      }
  }
  SwtchFastTravelGrid();
}

void Cheater::SwtchFastTravelGrid() {
  eng::Obj root(kTravelRoot);
  if (!root.exists()) return;
  if (Open(kTravelRoot)) {
    ld().LockCustom(kTravelLock, 1);
    // The board stays attached until the slide is over, or it would vanish at once. The lock taken
    // before the slide is given back in the same callback.
    AnimFastTravelGrid(false, [] {
      ld().LockCustom(kTravelLock, 0);
      eng::O(kTravelRoot).detach();
    });
    return;
  }
  // Centres the 1024-wide board: an app width of 1366 gives x = 171.
  root.x((eng::E().display().app_w - 1024) / 2);
  root.attach(eng::DisplayRoot());
  ld().LockCustom(kTravelLock, 1);
  AnimFastTravelGrid(true, [] { ld().LockCustom(kTravelLock, 0); });
}

void Cheater::AnimFastTravelGrid(bool opening, std::function<void()> end) {
  eng::Obj back(kTravelBack);
  back.alpha(opening ? 0 : 0.6);
  int k = 0;
  for (const Laid& l : fast_travel_laid_) {
    const double t0 = k++ * kStagger;
    for (const auto& [obj, y] : {std::pair{"cheater_fasttravel_room_" + l.name, l.y},
                                 std::pair{"cheater_fasttravel_txt_" + l.name, l.cap_y}}) {
      const double from = opening ? y + kOffscreen : y, to = opening ? y : y - kOffscreen;
      // The doubled first value holds the entry in place until its turn at t0, then it slides for
      // kSlide. This makes the entries follow one another.
      eng::O(obj).animate("y", {{0, 0, {from}}, {t0, 0, {from}}, {t0 + kSlide, 3, {to}}});
    }
  }
  // The callback hangs on the backdrop's fade, which outlasts the last slide: for 20 places T is
  // 0.6, while the last entry starts at 0.285 and lands at 0.585. An empty board still gets its
  // callback, after 0.3.
  const double T = fast_travel_laid_.size() * kStagger + kSlide;
  ld().Anim.Light(kTravelBack, opening, 0.6, T, [end] {
    if (end) end();
  });
}

void Cheater::SetInventoryGrid() {
  if (!inventory_init_) {
    // The flag is set before the hub is looked up, so while it stays set later calls only toggle
    // the board, even if no hub was found.
    inventory_init_ = true;
    const std::string type = CurrentProgress();
    const std::string hub = type == "std" ? "level_inv_hub" : type == "ext" ? "levelext_inv_hub" : "";
    if (!hub.empty() && eng::Exists(hub)) {
      std::map<std::string, std::string> uses;
      if (CommonImpl* impl = CommonImpl::Get())
        for (const auto& [k, h] : impl->hint) {
          if (h.type != "use") continue;
          char buf[512];
          std::snprintf(buf, sizeof buf, "\n use at \n%s\n%s", h.room.empty() ? "-no rm-" : h.room.c_str(),
                        h.zz.empty() ? "-no zz-" : h.zz.c_str());
          // An item used in several places collects one block of text for each.
          uses[h.inv_obj] += buf;
        }
      int i = 0;
      for (const eng::Obj& o : eng::O(hub).children()) {
        inventory_count_ = ++i;
        // Counting is from 0 here: item 14 falls in row 1, column 0, at (-118, 150). The cells are
        // as large as the step between them, so they touch.
        const int row = (i - 1) / kPerRow, col = (i - 1) % kPerRow;
        const std::string cell = kCell + std::to_string(i);
        if (eng::Exists(cell)) eng::O(cell).del();
        eng::Obj c = eng::Create(eng::Kind::Node, cell, eng::O(kInvMoved));
        c.pos(-118 + 100 * col, 50 + 100 * row).input(true).rect(-50, -50, 100, 100);
        const std::string item = o.name(), caption = cell + "_text";
        c.on(eng::Ev::Down, [cell, item] {
           if (Cheater* ch = Self()) ch->SwitchStates(cell, item);
         })
            .on(eng::Ev::Enter,
                [cell, caption] {
                  SetCursorShape(CURSOR_HAND);
                  // The hovered cell is raised so that its caption, often wider than the cell,
                  // lies over its neighbours.
                  eng::O(cell).z(1);
                  ld().Anim.Light(caption, true, 1, 0.2);
                })
            .on(eng::Ev::Leave, [cell, caption] {
              SetCursorShape(CURSOR_DEFAULT);
              eng::O(cell).z(0);
              ld().Anim.Light(caption, false, 1, 0.2);
            });
        Copy("cheater_inventory_example", cell + "_back", eng::Kind::Sprite, c);
        eng::Obj text = Copy("cheater_inventory_example_text", caption, eng::Kind::Text, c);
        const auto kids = o.children();
        for (size_t j = 1; j <= kids.size(); ++j) {
          const eng::Obj& k = kids[j - 1];
          const std::string prefix = k.name().substr(0, k.name().find('_'));
          // The numbered names are the contract with SwitchStates, which counts parts from 1 up to
          // the first number missing.
          const std::string part = cell + "_" + std::to_string(j);
          // A "spr" child without a resource falls through to the log line below.
          if (prefix == "inv" || (prefix == "spr" && !k.res().empty())) {
            const bool is_text = k.get() && (k.get()->kind == eng::Kind::Text);
            Copy(k.name(), part, is_text ? eng::Kind::Text : eng::Kind::Sprite, c).visible(true).input(false);
          } else if (prefix == "anm" || prefix == "fx") {
            eng::Obj a = Copy(k.name(), part, eng::Kind::Anim, c);
            a.visible(true).input(false);
            a.set_frame(a.seq(), 1);
          } else {
            eng::Log("strange obj " + k.name());
          }
        }
        // An item without children is taken to be a video itself and becomes the cell's only part,
        // stopped and centred.
        if (kids.empty()) {
          eng::Obj v = Copy(item, cell + "_1", eng::Kind::Video, c);
          v.visible(true).input(false).pos(0, 0);
          v.video_stop();
          v.video_loop(true);
        }
        std::string pop = eng::Str("pop_" + item);
        if (size_t at = pop.rfind(" assets"); at != std::string::npos) pop.erase(at);
        std::string path = o.res().empty() && !kids.empty() ? kids[0].res() : o.res();
        // Each pass shortens the path, so the loop ends. "assets/levels/levelext/inv/key" is shown
        // as "ext/inv/key".
        for (size_t at; (at = path.find("assets/levels/level")) != std::string::npos;)
          path.erase(at, std::string("assets/levels/level").size());
        auto u = uses.find(item);
        text.literal(item + " " + std::to_string(i) + "\n" + pop + "\n" + path + " " +
                     (u == uses.end() ? "" : u->second));
        const double half = text.w() / 2;
        // Captions near the sides are aligned inwards. One 300 wide gets x = 100 in column 0 and
        // spans -50 to 250 from the cell's centre; in column 12 it gets -100 and spans -250 to 50.
        // In between it is centred.
        text.x(col <= 1 ? half - 50 : col >= 11 ? 50 - half : 0);
      }
    }
    for (const auto& [btn, v] : {std::pair{"cheater_inventory_content_up", 1}, std::pair{"cheater_inventory_content_down", -1}})
      eng::O(btn)
          .on(eng::Ev::Down, [this, v = v] { Slide(v); })
          .on(eng::Ev::Up, [this] { Slide(0); });
    eng::O("cheater_inventory_content_back").on(eng::Ev::Down, [this] {
      inventory_backs_ = !inventory_backs_;
      UpdateBacksInventoryGrid();
    });
    UpdateBacksInventoryGrid();
  }
  eng::Obj root(kInvRoot);
  if (!root.exists()) return;
  if (Open(kInvRoot))
    root.detach();
  else
    root.attach(eng::DisplayRoot());
}

void Cheater::UpdateBacksInventoryGrid() {
  const double v = inventory_backs_ ? 1 : 0.5;
  if (eng::Exists("cheater_inventory_content_back")) eng::O("cheater_inventory_content_back").color(v, v, v);
  for (int i = 1; i <= inventory_count_; ++i) {
    eng::Obj b(kCell + std::to_string(i) + "_back");
    if (b.exists()) b.visible(inventory_backs_);
  }
}

// A click on a cell does one of two things. With InsertFastExecuter set, it moves progress to the
// moment the item's event is done; otherwise it steps through the item's parts.
void Cheater::SwitchStates(const std::string& cell, const std::string& item) {
  if (!LevelBuilt()) return;
  if (InsertFastExecuter) {
    // Cleared before the search, so a click that finds no event uses up the request as well.
    InsertFastExecuter = false;
    // "inv_key" looks for the event "get_key"; other names are compared as they are.
    const std::string target = StartsWith(item, "inv_") ? "get_" + item.substr(4) : item;
    const auto& names = ProgressNames();
    CommonImpl* impl = CommonImpl::Get();
    for (size_t i = 0; i + 1 < names.size(); ++i) {
      const std::string& e = names[i];
      if (IsTutorial(e) || !Record(e) || !impl || !impl->Hint(e)) continue;
      if (e != target) continue;
      // Done, SetFlags and RollbackAfter count events from 1. An event found at i = 4 gives at =
      // 5: events 1 to 5 are marked done and everything later is cleared.
      const int at = static_cast<int>(i) + 1;
      for (int j = 1; j <= at; ++j)
        if (!Done(j)) SetFlags(j, 1, false);
      RollbackAfter(at);
      // The click came from the open board, so this toggle closes it.
      SetInventoryGrid();
      return;
    }
    return;
  }
  std::vector<eng::Obj> parts;
  for (int j = 1; eng::Exists(cell + "_" + std::to_string(j)); ++j) parts.push_back(eng::O(cell + "_" + std::to_string(j)));
  const int c = static_cast<int>(parts.size());
  if (c == 0) return;
  int v = 0, last = 0;
  for (int j = 1; j <= c; ++j)
    if (parts[j - 1].visible()) ++v, last = j;
  // The cycle shows each part alone, then all together. With 3 parts it goes 1, 2, 3, all, 1:
  // after part 3, next wraps to 1 and v = 1 < 3 selects all; with all shown, v equals c and only
  // part 1 stays. If nothing is visible, all are shown. A single part stays visible.
  const int next = last % c + 1;
  const bool all = v < c && next == 1;
  for (int j = 1; j <= c; ++j) parts[j - 1].visible(all || j == next);
}

// Scrolls while a button is held: each short step of 20 starts the next one when it ends, in the
// direction of v's sign. Releasing the button calls this with 0, which stops the animation.
void Cheater::Slide(int v) {
  eng::Obj moved(kInvMoved);
  if (!moved.exists()) return;
  if (v == 0) return moved.stop_animation("y");
  const double y = moved.y();
  moved.animate("y", {{0, 0, {y}}, {0.01, 3, {y + 20 * v}}}, [v] {
    if (Cheater* c = Self()) c->Slide(v);
  });
}

}  // namespace game
