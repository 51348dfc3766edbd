/*
 * Runs a puzzle of several pages, in which symbols are dragged into two groups of two slots until
 * each group holds its pair. The free functions keep the rules and the saved form, and the class
 * moves the views to match the state. A move locks input, changes the board, flies the symbols and
 * ends in EventEnd, which saves and unlocks or, on a solved board, starts PageWin. From there
 * control goes through Story to PageChange, which opens the next page or, after the last, calls
 * Win. While `paging_` is set, drags and EventEnd do nothing.
 */
#include "game/levels/level/mg_aboutbook/mg_aboutbook.h"

#include <set>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::aboutbook {

// The pairs each page wants, by group. On page 1 the first group takes 1 and 2 and the second 6
// and 7, so 3, 4 and 5 fit nowhere there.
const std::array<Board, kLvlMax> kPlaces = {{
    {{{1, 2}, {6, 7}}},
    {{{1, 3}, {4, 5}}},
    {{{2, 3}, {1, 4}}},
}};
const std::array<int, kSymbols> kWave = {6, 4, 3, 5, 2, 1, 7};

State Begin(int page) {
  State s;
  s.lvl = page;
  // Page 1 starts with a symbol in the first slot of each group; 0 marks an empty slot.
  if (page == 1) s.board = {{{1, 0}, {6, 0}}};
  return s;
}

// The result is -1 for a page out of range or a symbol the page does not use, which matches no
// group index when callers compare.
int GroupOf(int page, int symbol) {
  if (page < 1 || page > kLvlMax) return -1;
  for (int g = 0; g < 2; ++g)
    for (int t : kPlaces[size_t(page - 1)][size_t(g)])
      if (t == symbol) return g;
  return -1;
}

// The order inside a group is free: on page 1 the board 2, 1 and 7, 6 is solved too.
bool Solved(const State& s) {
  if (s.lvl < 1 || s.lvl > kLvlMax) return false;
  for (size_t g = 0; g < 2; ++g)
    for (int t : kPlaces[size_t(s.lvl - 1)][g])
      if (s.board[g][0] != t && s.board[g][1] != t) return false;
  return true;
}

// These are the symbols Begin lays on page 1. A reset puts them back on the board, so the red
// flash leaves them out.
bool Pinned(const State& s, int symbol) { return s.lvl == 1 && (symbol == 1 || symbol == 6); }

// The page is not checked here and must lie between 1 and kLvlMax.
Board Solution(int page) { return kPlaces[size_t(page - 1)]; }

std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto lvl = j.find("lvl"), board = j.find("state");
  const std::optional<int> page = lvl == j.end() ? std::nullopt : SavedWhole(*lvl, 1, kLvlMax);
  if (!page || board == j.end() || !SavedList(*board, 2)) return std::nullopt;
  State s;
  s.lvl = *page;
  std::set<int> seen;
  for (size_t g = 0; g < 2; ++g) {
    const eng::Json& group = (*board)[g];
    if (!group.is_array() || group.size() != 2) return std::nullopt;
    for (size_t k = 0; k < 2; ++k) {
      const std::optional<int> at = SavedWhole(group[k], 0, kSymbols);
      if (!at) return std::nullopt;
      const int sym = *at;
      // A symbol must stand in its own group and appear once, while 0 may repeat. On page 1, 2, 0
      // and 6, 7 is accepted, but a 6 in the first group rejects the whole record.
      if (sym != 0 && (GroupOf(s.lvl, sym) != int(g) || !seen.insert(sym).second)) return std::nullopt;
      s.board[g][k] = sym;
    }
  }
  return s;
}

// Must keep the form Read expects; the start of page 1 gives lvl 1 and state [[1,0],[6,0]].
eng::Json Write(const State& s) {
  eng::Json board = eng::Json::array();
  for (const auto& group : s.board) board.push_back({group[0], group[1]});
  return {{"lvl", s.lvl}, {"state", board}};
}

namespace {

using eng::Value;

std::string N(int i) { return std::to_string(i); }
std::string Sym(int s) { return "spr_aboutbook_symbol_" + N(s); }
std::string Green(int s) { return Sym(s) + "_wright"; }
std::string Red(int s) { return Sym(s) + "_wrong"; }
std::string Stage(int p) { return "obj_aboutbook_stage_" + N(p); }
std::string StagePic(int p) { return "spr_aboutbook_stage_" + N(p); }
std::string StageWin(int p) { return StagePic(p) + "_win"; }
// Groups and slots count from 0 in the state but from 1 in the names: page 1, group 0, slot 1 is
// `obj_aboutbook_stage_1_place_1_2`.
std::string Slot(int p, size_t g, size_t k) { return Stage(p) + "_place_" + N(int(g) + 1) + "_" + N(int(k) + 1); }
std::string BookRes(int p) { return "assets/levels/level/mg_aboutbook/book_" + N(p) + "_tr"; }

constexpr const char* kRoot = "obj_aboutbook_root";
constexpr const char* kBookTr = "spr_aboutbook_book_tr";
constexpr const char* kBookAnim = "anm_aboutbook_anm_mgbook";
constexpr const char* kHelp = "spr_aboutbook_help";
constexpr const char* kBook = "spr_aboutbook_book";
constexpr eng::Point2 kHelpAt[] = {{509, 670}, {509, 416}, {1700, 1200}};
// The values start at 1, so HelpTo subtracts one to find the position in kHelpAt.
enum Help { Rest = 1, Raised = 2, Away = 3 };
constexpr double kOnBoard = 0.5, kAtHome = 0.9, kLifted = 1.15;

MgRow Row() {
  MgRow r;
  r.name = "aboutbook";
  r.parent = "rm_home";
  r.ambience = "aud_home_env";
  kit::Step get = kit::PickUp("get_book", "", "aboutbook");
  // The game's gate opens with the talk alone: a won game tells a damaged
  // talk done, never plays it again over the won board.
  get.needs = Requirements("dlg_home_risalon1");
  get.inv = [] {
    intf().InventoryItemAdd({"inv_book", kBook, Value()});
    if (eng::Exists("inv_book")) eng::O("inv_book").drag(false);
  };
  get.hands = "inv_book";
  get.follow = [] { ld().ShowBbt("bbt_after_get_magicbook"); };
  r.followups.push_back(std::move(get));
  r.chain = MgChain::AfterAchievements;
  r.chained = "get_book";
  return r;
}

class MgAboutbook : public MgFrame, public MmgGame<State> {
 public:
  // MgFrame is constructed first, so the game half of the object it receives does not exist yet at
  // that point.
  MgAboutbook() : MgFrame(Row(), *this), MmgGame<State>("mg_aboutbook", "win_aboutbook") {}

 protected:
  State Start() const override { return Begin(1); }
  std::optional<State> Read(const eng::Json& j) const override { return aboutbook::Read(j); }
  eng::Json Write(const State& s) const override { return aboutbook::Write(s); }

  // Page wins, page changes and stories run on their own to the next page.
  bool Busy() const override { return paging_; }

  void Load() override {
    MmgGame<State>::Load();
    // The homes are read from where the symbols stand, so this must come before the loop below
    // moves some of them onto slots.
    BuildAll();
    for (int s = 1; s <= kSymbols; ++s) {
      if (!eng::Exists(Sym(s))) continue;
      const eng::Point2 at = PosOf(s);
      eng::O(Sym(s)).scale(ScaleOf(s)).pos(at.x, at.y);
    }
    // Only the current page's stage hangs on the root; PageChange attaches the next one when its
    // turn comes.
    for (int p = 1; p <= kLvlMax; ++p) {
      if (!eng::Exists(Stage(p))) continue;
      if (p == state.lvl)
        eng::O(Stage(p)).attach(eng::O(kRoot));
      else
        eng::O(Stage(p)).detach();
    }
    if (eng::Exists(kBookTr)) eng::O(kBookTr).res(BookRes(state.lvl));
  }

  void WonLogic() override {
    if (eng::Exists(kBook)) eng::O(kBook).enable(true);
  }

  void OnReset() override {
    LockInput();
    HelpTo(Rest);
    // Past page 1 an empty board is already the start, so the symbols only ripple. An empty page 1
    // still has to get its two symbols back and takes the longer way.
    if (state.lvl > 1 && Empty()) {
      ScaleWaveParams wave;
      wave.sound = "aud_mmg_menter2";
      std::vector<std::string> objs;
      for (int s : kWave) objs.push_back(Sym(s));
      ld().Anim.ScaleWave(objs, 1.075, [this] { EventEnd(); }, wave);
      return;
    }
    SoundSfx("aud_mmg_wrong");
    // The flash picks its symbols from the board, so the board is set back only after it ends.
    FlashBoard(false, [this] {
      state.board = Begin(state.lvl).board;
      FlyAll([this] { EventEnd(); });
    });
  }

  void OnSkip() override {
    // Stays set, so that PageChange wins each following page as well and one skip runs to the end
    // of the game.
    skipping_ = true;
    LockInput();
    state.board = Solution(state.lvl);
    HelpTo(Away);
    FlyAll([this] { PageWin(); });
  }

  void OnWin() override { WinStep(); }

  void WinAnimation(std::function<void()> end) override {
    auto finish = [end] { ld().AnimPlay(kBookAnim, "finish", end); };
    if (!eng::Exists(kRoot)) return finish();
    ld().Anim.Light(kRoot, true, 1.0, {}, finish);
  }

 private:
  // --- the board --------------------------------------------------------------------------

  std::optional<std::pair<size_t, size_t>> PlaceOf(int s) const {
    // Expects a symbol number from 1 up; 0 would find an empty slot.
    for (size_t g = 0; g < 2; ++g)
      for (size_t k = 0; k < 2; ++k)
        if (state.board[g][k] == s) return std::pair{g, k};
    return std::nullopt;
  }
  bool Empty() const { return state.board == Board{}; }
  double ScaleOf(int s) const { return PlaceOf(s) ? kOnBoard : kAtHome; }
  eng::Point2 PosOf(int s) const {
    auto at = PlaceOf(s);
    const std::string slot = at ? Slot(state.lvl, at->first, at->second) : "";
    // The slot belongs to another parent, so its place is converted to the coordinates the symbol
    // is moved in. A symbol off the board, or one whose slot is absent, goes to its home.
    if (at && eng::Exists(slot) && eng::Exists(Sym(s))) return eng::O(slot).pos_in(eng::O(Sym(s)).parent());
    return homes_[size_t(s - 1)];
  }
  // The first slot of the page on which the engine's drop test takes s.
  std::optional<std::pair<size_t, size_t>> SlotUnder(int s) const {
    for (size_t g = 0; g < 2; ++g)
      for (size_t k = 0; k < 2; ++k) {
        const std::string slot = Slot(state.lvl, g, k);
        if (eng::Exists(slot) && eng::DropTest(eng::O(Sym(s)), eng::O(slot))) return std::pair{g, k};
      }
    return std::nullopt;
  }

  // --- the views --------------------------------------------------------------------------

  void FlyTo(int s, std::function<void()> end) {
    // A missing symbol still reports its end, or the count in FlyAll would never be reached.
    if (!eng::Exists(Sym(s))) return end();
    ld().Anim.Scale(Sym(s), ScaleOf(s));
    FlyParams fly;
    // The target is read from the state now, so callers change the board before they start a
    // flight.
    const eng::Point2 at = PosOf(s);
    fly.pos_x = at.x;
    fly.pos_y = at.y;
    fly.func_end = std::move(end);
    ld().Anim.Fly(Sym(s), fly);
  }
  void FlyAll(std::function<void()> end) {
    // Each flight gets its own barrier name, so the ends of two overlapping flights are not
    // counted together.
    const std::string barrier = "fly" + N(++flights_);
    for (int s = 1; s <= kSymbols; ++s) FlyTo(s, [this, barrier, end] { model_callback(barrier, kSymbols, end); });
  }
  void Flash(int s, bool green, std::function<void()> end = {}) {
    const std::string obj = green ? Green(s) : Red(s);
    if (!eng::Exists(obj)) {
      if (end) end();
      return;
    }
    ld().Anim.Light(obj, true, 1.0, 0.25, [obj, end] { ld().Anim.Light(obj, false, 1.0, 0.25, end); });
  }
  // Every symbol on the board (for red, every one not pinned); at once if none.
  void FlashBoard(bool green, std::function<void()> end) {
    std::vector<int> shown;
    for (int s = 1; s <= kSymbols; ++s)
      if (PlaceOf(s) && (green || !Pinned(state, s))) shown.push_back(s);
    // With nothing to flash no callback would ever come, so the end is called here.
    if (shown.empty()) return end();
    const std::string barrier = "flash" + N(++flights_);
    const int count = int(shown.size());
    for (int s : shown) Flash(s, green, [this, barrier, count, end] { model_callback(barrier, count, end); });
  }
  void HelpTo(Help to, std::function<void()> end = {}) {
    // Holds where the help is going, not where it is, so a click during its flight already sees
    // the new position.
    help_ = to;
    if (!eng::Exists(kHelp)) {
      if (end) end();
      return;
    }
    FlyParams fly;
    fly.pos_x = kHelpAt[to - 1].x;
    fly.pos_y = kHelpAt[to - 1].y;
    fly.speed = 3000;
    fly.func_end = std::move(end);
    ld().Anim.Fly(kHelp, fly);
  }

  // --- handlers ---------------------------------------------------------------------------

  void BuildAll() {
    for (int s = 1; s <= kSymbols; ++s) {
      if (!eng::Exists(Sym(s))) continue;
      eng::Obj o(Sym(s));
      homes_[size_t(s - 1)] = {o.x(), o.y()};
      o.z(1).input(true).drag(true);
      o.on(eng::Ev::DragStart, [this, s] { DragStart(s, eng::Cursor()); });
      o.on(eng::Ev::Drop, [this, s] { Dropped(s); });
      o.on(eng::Ev::Enter, [this, s] { Hover(s, true); });
      o.on(eng::Ev::Leave, [this, s] { Hover(s, false); });
    }
    if (!eng::Exists(kHelp)) return;
    eng::O(kHelp)
        .on(eng::Ev::Down, [this] { HelpClick(); })
        .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
        .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
  }

  bool Waits() const { return !playable() || paging_; }

  void DragStart(int s, eng::Point2 at) {
    drag_from_ = at;
    lifted_at_ = {eng::O(Sym(s)).x(), eng::O(Sym(s)).y()};
    HelpTo(Rest);
    if (Waits() || Solved(state)) {
      // Remembers which symbol was refused, so that Dropped puts it back even if the wait is over
      // by then.
      refused_ = s;
      return;
    }
    refused_ = 0;
    SoundSfx("reserved/aud_take_inventory");
    eng::O(Sym(s)).z(10);
    // A lifted symbol leaves its slot at once; the board then counts it as off until Drop lays it
    // again.
    if (auto at_slot = PlaceOf(s)) state.board[at_slot->first][at_slot->second] = 0;
    ld().Anim.Scale(Sym(s), kAtHome * kLifted);
  }

  void Dropped(int s) {
    // A drag refused at its start leaves the symbol where it stood.
    if (refused_ == s || Waits() || Solved(state)) {
      refused_ = 0;
      eng::O(Sym(s)).z(1).pos(lifted_at_.x, lifted_at_.y);
      return;
    }
    Drop(s, eng::Cursor(), drag_from_);
  }

  void Drop(int s, eng::Point2 at, eng::Point2 from) {
    LockInput();
    // The symbol must stand at the drop point before SlotUnder tests it against the slots.
    eng::O(Sym(s)).z(9).pos(at.x, at.y);
    int displaced = 0;
    if (auto slot = SlotUnder(s)) {
      auto [g, k] = *slot;
      // Read before the slot is overwritten. If 2 is dragged from the second slot onto 1 in the
      // first, 2 takes that slot and 1 is dropped where the drag began; if the second slot is
      // found there, the two have changed places.
      displaced = state.board[g][k];
      if (GroupOf(state.lvl, s) == int(g)) {
        state.board[g][k] = s;
        Flash(s, true);
      } else {
        Flash(s, false);
      }
    }
    if (!Solved(state)) {
      SoundSfx("aud_mmg_clk14");
      // Even a refused symbol sends the slot's symbol back where the drag began.
      if (displaced != 0 && displaced != s)
        ld().StartTimer(0.1, [this, displaced, from] { ReDrop(displaced, from); });
    }
    FlyTo(s, [this, s] {
      if (eng::Exists(Sym(s))) eng::O(Sym(s)).z(1);
      EventEnd();
    });
  }

  void ReDrop(int s, eng::Point2 at) {
    // Tested before the replayed drag, because Drop itself does not look at `refused_`.
    if (!eng::Exists(Sym(s)) || Waits() || Solved(state)) return;
    eng::O(Sym(s)).pos(at.x, at.y);
    DragStart(s, at);
    Drop(s, at, at);
  }

  void EventEnd() {
    if (paging_ || !playable()) return;
    // A solved board goes to PageWin unsaved; the next save on this path comes after the page has
    // changed.
    if (Solved(state)) return PageWin();
    Save();
    UnlockInput();
  }

  void Hover(int s, bool enter) {
    if (!eng::Exists(Sym(s))) return;
    ld().ShCur(enter ? CURSOR_GET : CURSOR_DEFAULT);
    // The lift is relative to the resting size: 0.5 becomes 0.575 on the board, and 0.9 becomes
    // 1.035 at home.
    ld().Anim.Scale(Sym(s), ScaleOf(s) * (enter ? kLifted : 1));
    if (enter) {
      ld().PopupShow({"aboutbook_symbol_" + N(s)});
      SoundSfx("aud_mmg_menter2");
    } else {
      ld().PopupHide();
    }
  }

  void HelpClick() {
    if (Waits() || !LockInput()) return;
    // From Away as well as from Rest a click raises the help; only a raised one goes back to rest.
    const bool up = help_ != Raised;
    SoundSfx(up ? "aud_clk_book1" : "aud_clk_book2");
    HelpTo(up ? Raised : Rest, [this] { EventEnd(); });
  }

  // --- pages ------------------------------------------------------------------------------

  void PageWin() {
    if (paging_) return;
    paging_ = true;
    LockInput();
    SoundSfx("aud_mmg_right");
    HelpTo(Away);
    FlashBoard(true, [] {});
    // Cleared after the flash has chosen its symbols and before FlyAll, which then sends them all
    // home.
    state.board = {};
    const int page = state.lvl;
    FlyAll([this, page] {
      if (eng::Exists(StageWin(page))) ld().Anim.Light(StageWin(page), true);
      Story(page);
      if (eng::Exists(StagePic(page)))
        ld().Anim.Light(StagePic(page), false, 1.0, {}, [this] { UnlockInput(); });
      else
        UnlockInput();
    });
  }

  void Story(int page) {
    if (!ld().FlashbackInit.Has() || !ld().FlashbackShow.Has()) {
      eng::Log("mg_aboutbook: no flashback frame; page " + N(page) + " turns at once");
      ld().StartTimer(0, [this] { PageChange(); });
      return;
    }
    // In normal play the story is set up for every page. During a skip the first page sets it up
    // and marks it ready, and later pages use it again.
    if (!skipping_ || !story_ready_) {
      ld().FlashbackInit.Traced(
                {"", Value([this] { PageChange(); }), Value(), "str_aboutbook_", "vid_aboutbook_magicbook_riselion", 0,
                 "aud_magicbook_riselion", Value()});
      story_ready_ = skipping_;
    }
    ld().SetWidgetsVisible("DialogStoryMG", false);
    PageInput(true);
    ld().FlashbackShow.Traced({page, Value([this] { PageChange(); })});
  }

  void PageChange() {
    // Both story calls carry this function, so it may come more than once; without a page change
    // under way it does nothing.
    if (!paging_) return;
    ld().FlashbackHide();
    PageInput(false);
    LockInput();
    SoundSfx("aud_mmg_whoosh");
    const int old = state.lvl;
    if (old < kLvlMax) {
      intf().WidgetSetInput({"InterfaceWidget_Inventory", false});
      if (!skipping_ || old == 2) ld().SetWidgetsVisible("DialogStoryMG", true);
      if (eng::Exists(Stage(old + 1))) {
        eng::Obj next(Stage(old + 1));
        next.attach(eng::O(kRoot));
        next.alpha(0).animate(eng::ch::kAlpha, {{0, 0, {0}}, {3, 0, {1}}});
      }
      if (eng::Exists(kBookTr)) eng::O(kBookTr).res(BookRes(old + 1));
      ld().AnimPlay(kBookAnim, "change", [this] {
        // During a skip the next page is won right away and the help stays away, so it is not
        // brought back here.
        if (skipping_) return;
        SoundSfx("aud_clk_book1");
        HelpTo(Rest);
      });
    } else {
      ld().SetWidgetsVisible("DialogStoryMG", true);
    }
    state.lvl = old + 1;
    // Uses the raised page number: after page 1 the value is 2 and the win picture goes out, while
    // after page 2 it is 3 and the picture stays lit.
    if (eng::Exists(StageWin(old))) ld().Anim.Light(StageWin(old), state.lvl >= 3);
    // Must be cleared before the calls below, since PageWin and EventEnd both return at once while
    // it is set.
    paging_ = false;
    if (state.lvl > kLvlMax) {
      // Back to the last page before the win, because Read rejects a page number above kLvlMax.
      state.lvl = kLvlMax;
      Win();
      return;
    }
    if (skipping_) {
      PageWin();
      return;
    }
    // Saves the new page with its empty board and gives input back.
    EventEnd();
  }

  // Where each symbol stood when the handlers were attached; symbol s has entry s - 1.
  std::array<eng::Point2, kSymbols> homes_{};
  eng::Point2 drag_from_{}, lifted_at_{};
  int refused_ = 0;
  Help help_ = Rest;
  bool paging_ = false, skipping_ = false, story_ready_ = false;
  int flights_ = 0;
};

}  // namespace

}  // namespace game::aboutbook

namespace game {
std::unique_ptr<eng::Module> MakeMgAboutbook() { return std::make_unique<aboutbook::MgAboutbook>(); }
}  // namespace game
