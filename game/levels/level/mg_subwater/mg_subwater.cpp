/*
 * Leads a helper through a net of 19 nodes with four arrow keys until it reaches the victory node.
 * A press runs Step, which slides the player, the net and the map sign together, marks the target
 * on the map and hands over to Arrive or DeadEnd; these play a chain of clips and release the
 * move. During a move state.node changes only on arrival at a junction, so a record saved on the
 * way still names the node left behind. Nodes are attached to the net ahead of the player and
 * detached behind it, and the positions that Init measures serve all of these steps.
 */
#include "game/levels/level/mg_subwater/mg_subwater.h"

#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_fade.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game::subwater {

namespace {

// Links by key: left, right, up, down.
const std::array<Node, kNodes> kNet = {{
    {{9, 10, 2, 0}},       {{8, 3, 7, 1}},  {{2, 0, 4, 0}},  {{0, 5, 6, 3}},   {{}, true},      {{}, true},
    {{}, true},            {{0, 2, 11, 0}}, {{}, true},      {{}, true},       {{12, 0, 14, 8}}, {{19, 11, 13, 0}},
    {{}, true},            {{0, 0, 15, 11}}, {{0, 16, 0, 14}}, {{15, 17, 18, 0}}, {{}, true},      {{}, false, true},
    {{}, true},
}};

}  // namespace

// DeadEnd uses it to choose the clips for the way back; the default case covers Down.
Key Opposite(Key k) {
  switch (k) {
    case Left: return Right;
    case Right: return Left;
    case Up: return Down;
    default: return Up;
  }
}

// Numbers count from 1. One outside the net yields an empty node, so callers get no links instead
// of a read past the table.
const Node& NodeAt(int n) {
  static const Node none{};
  return n >= 1 && n <= kNodes ? kNet[size_t(n - 1)] : none;
}

// 0 means there is no way in that direction: from node 1, Up gives 2 and Down gives 0.
int Link(int n, Key k) { return NodeAt(n).links[size_t(k)]; }

// Index 0 of the map is node 1, so that node is marked from the start.
State Begin() {
  State s;
  s.map[0] = true;
  return s;
}

// Refuses the whole record on the first misfit; the map must hold exactly kNodes booleans, as a
// shorter or longer one belongs to a different net.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object() || !j.contains("node") || !j.contains("map")) return std::nullopt;
  const eng::Json& n = j["node"];
  const std::optional<int> node = SavedWhole(n, 1, kNodes);
  if (!node) return std::nullopt;
  State s;
  s.node = *node;
  // The record never holds a dead end nor the victory node.
  if (NodeAt(s.node).dead_end || NodeAt(s.node).victory) return std::nullopt;
  const eng::Json& m = j["map"];
  if (!m.is_array() || m.size() != kNodes) return std::nullopt;
  for (size_t i = 0; i < size_t(kNodes); ++i) {
    if (!m[i].is_boolean()) return std::nullopt;
    s.map[i] = m[i].get<bool>();
  }
  return s;
}

eng::Json Write(const State& s) { return {{"node", s.node}, {"map", s.map}}; }

namespace {

constexpr const char* kRoot = "mg_subwater";
constexpr const char* kNetObj = "obj_subwater_net";
constexpr const char* kPlayer = "obj_subwater_player";
constexpr const char* kStorage = "obj_subwater_storage";
constexpr const char* kPad = "obj_subwater_pad";
constexpr const char* kSign = "spr_subwater_map_dog";
constexpr double kMoveTime = 2;
// Lies 0.2 s before the end of kMoveTime, so the marker starts to appear and the closing clips are
// prepared just before the player stands still.
constexpr double kMapAt = 1.8;

// `dir` is the part of the clip names that tells the direction; Clip puts it together with the
// kind.
struct KeyLook {
  const char* arrow;
  const char* glow;
  const char* dir;
};
// By key; the arrow names are the scene's, up and down swapped.
constexpr std::array<KeyLook, 4> kKeys = {{
    {"spr_subwater_arrow_l", "spr_subwater_arrow_l_light", "left_up"},
    {"spr_subwater_arrow_r", "spr_subwater_arrow_r_light", "right_down"},
    {"spr_subwater_arrow_d", "spr_subwater_arrow_d_light", "right_up"},
    {"spr_subwater_arrow_u", "spr_subwater_arrow_u_light", "left_down"},
}};

std::string N(int n) { return std::to_string(n); }
std::string Ground(int n) { return "obj_subwater_node_" + N(n); }
std::string Upper(int n) { return Ground(n) + "_up"; }
std::string Pivot(int n) { return Ground(n) + "_pivot"; }
std::string Marker(int n) { return "obj_subwater_map_node_" + N(n); }
std::string Fright(int n) { return "anm_subwater_anm_node_" + N(n); }
// Clip(Left, "walk") gives vid_subwater_vid_left_up_walk. The kinds in use are walk, sits and
// stat.
std::string Clip(Key k, const std::string& kind) { return std::string("vid_subwater_vid_") + kKeys[size_t(k)].dir + "_" + kind; }

// The first key sets `from` at time 0, so the slide starts there wherever the object stood. A
// missing object runs `end` at once, which keeps DeadEnd going when there is no net.
void Move2(const std::string& obj, eng::Point2 from, eng::Point2 to, double t, int interp,
           std::function<void()> end = {}) {
  if (!eng::Exists(obj)) {
    if (end) end();
    return;
  }
  eng::O(obj).animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {t, interp, {to.x, to.y}}}, std::move(end));
}

MgRow Row() {
  MgRow r;
  r.name = "subwater";
  r.parent = "rm_nearcastle";
  r.ambience = "aud_nearcastle_env";
  // A pick-up of the screen: its sprite, shadow and zone named by `item`.
  auto pickup = [](const std::string& event, const std::string& reward, const std::string& item) {
    kit::Step s;
    s.event = event;
    s.form = kit::Form::Get;
    s.reward = reward;
    s.from = "spr_subwater_" + item;
    s.zone = "gfx_subwater_" + item;
    s.sound = kit::kSilent;
    s.looks = {kit::Delete("spr_subwater_" + item + "_sh")};
    return s;
  };
  kit::Step key = pickup("get_keypart2", "inv_keypart", "keypart2");
  kit::Collected(key, "ProcessGetKeypartAll");
  kit::Step diadem = pickup("get_magicdiadem", "inv_magicdiadem", "magicdiadem");
  r.followups.push_back(std::move(key));
  r.followups.push_back(std::move(diadem));
  r.win_gives = true;
  return r;
}

class MgSubwater : public MgFrame, public MmgGame<State> {
 public:
  MgSubwater() : MgFrame(Row(), *this), MmgGame<State>("mg_subwater", "win_subwater") {
    // The win gives both: no zoom-in check and no room change.
    for (const char* ev : {"get_keypart2", "get_magicdiadem"})
      Def(ev, [this, ev](const eng::Args&) -> eng::Value { return kit().GiveNow(ev), eng::Value(); });
  }

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return subwater::Read(j); }
  eng::Json Write(const State& s) const override { return subwater::Write(s); }

  void WonLogic() override { intf().helper.HelperSetVisible({1}); }

  // Init has to come first: the build at the end places the net, the player and the sign by the
  // positions it measures.
  void Load() override {
    Init();
    MmgGame<State>::Load();
    SetAll(false, 0, std::nullopt);
  }

  // The node being left is kept apart because the state changes at once, while its surroundings
  // are detached later, when the screen is black.
  void OnReset() override {
    const int left = state.node;
    state = Begin();
    SetAll(true, left, std::nullopt);
  }
  // Puts the helper on node 16 and lets it walk the last stretch itself: Up from 16 leads to 18,
  // the victory node. The win then comes through Arrive as in normal play.
  void OnSkip() override {
    const int left = state.node;
    state.node = 16;
    state.map.fill(true);
    SetAll(true, left, Up);
  }
  // No animation: the win is told under Finish.
  void OnWin() override { Finish(); }

 private:
  // The handlers hang on the glows and not on the arrows, so a key without a glow cannot be
  // pressed. Also measures where each node stands, and leaves the nodes detached for Build to
  // attach those it needs.
  void Init() {
    for (int k = 0; k < 4; ++k) {
      const Key key = Key(k);
      if (!eng::Exists(kKeys[size_t(k)].glow)) continue;
      eng::O(kKeys[size_t(k)].glow)
          .active(true)
          .visible(true)
          .alpha(0)
          .input(true)
          .on(eng::Ev::Down, [this, key] { Press(key); })
          .on(eng::Ev::Enter, [key] {
            eng::O(kKeys[size_t(key)].glow).visible(true).alpha(1);
            ld().ShCur(CURSOR_HAND);
            kit::Sfx("aud_mmg_menter3");
          })
          // The glow is also the click zone: it goes dark, never invisible,
          // or the hit test would skip it and the arrow could not be pressed.
          .on(eng::Ev::Leave, [key] {
            eng::O(kKeys[size_t(key)].glow).alpha(0);
            ld().ShCur(CURSOR_DEFAULT);
          });
    }
    eng::Obj net(kNetObj);
    for (int n = 1; n <= kNodes; ++n) {
      // Measured in the net's own coordinates and before UnloadNode takes the node off the net. A
      // missing pivot or net gives (0, 0).
      const eng::Point2 p = eng::Exists(Pivot(n)) && net.exists() ? eng::O(Pivot(n)).pos_in(net) : eng::Point2{};
      stand_[size_t(n - 1)] = p;
      // The net position that brings this node to (512, 384). A pivot at (700, 300) gives (-188,
      // 84), and adding the two leads back to (512, 384).
      view_[size_t(n - 1)] = {512 - p.x, 384 - p.y};
      UnloadNode(n);
      map_pos_[size_t(n - 1)] =
          eng::Exists(Marker(n)) ? eng::Point2{eng::O(Marker(n)).x(), eng::O(Marker(n)).y()} : eng::Point2{};
    }
    if (net.exists()) net.attach(eng::Obj(kRoot));
    for (int k = 0; k < 4; ++k)
      for (const char* kind : {"walk", "sits", "stat"}) {
        const std::string c = Clip(Key(k), kind);
        if (eng::Exists(c)) eng::O(c).pos(0, 0).scale(0.7);
      }
  }

  // Like View and MapPos, counts nodes from 1 and does not check the range.
  eng::Point2 Stand(int n) const { return stand_[size_t(n - 1)]; }
  eng::Point2 View(int n) const { return view_[size_t(n - 1)]; }
  eng::Point2 MapPos(int n) const { return map_pos_[size_t(n - 1)]; }

  static void LoadNode(int n) {
    for (const std::string& o : {Ground(n), Upper(n)})
      if (eng::Exists(o)) eng::O(o).attach(eng::Obj(kNetObj));
  }
  static void UnloadNode(int n) {
    for (const std::string& o : {Ground(n), Upper(n)})
      if (eng::Exists(o)) eng::O(o).detach();
  }
  // A node and the nodes it links to, but `except`.
  static void Around(int n, bool load, int except = 0) {
    // Without this test the number 0, which means no link, would reach the node list.
    if (n < 1) return;
    std::vector<int> nodes = {n};
    for (int l : NodeAt(n).links)
      if (l) nodes.push_back(l);
    for (int m : nodes)
      if (m != except) load ? LoadNode(m) : UnloadNode(m);
  }

  // Shows the arrows for which the current node has a link and takes the input from the other
  // glows, so it must run after state.node has changed.
  void SetPad() {
    for (int k = 0; k < 4; ++k) {
      const bool on = Link(state.node, Key(k)) != 0;
      for (const char* o : {kKeys[size_t(k)].arrow, kKeys[size_t(k)].glow})
        if (eng::Exists(o)) eng::O(o).visible(on).alpha(on ? 1 : 0);
      if (eng::Exists(kKeys[size_t(k)].glow)) eng::O(kKeys[size_t(k)].glow).input(on);
    }
  }
  // The pad accepts presses again only when the fade has ended; PadOut leaves it without input
  // until the next PadIn.
  static void PadIn(double t) {
    if (!eng::Exists(kPad)) return;
    eng::O(kPad).input(false).animate(eng::ch::kAlpha, {{0, 0, {0}}, {t, 0, {1}}}, [] {
      if (eng::Exists(kPad)) eng::O(kPad).input(true);
    });
  }
  static void PadOut(double t) {
    if (!eng::Exists(kPad)) return;
    eng::O(kPad).input(false).animate(eng::ch::kAlpha, {{0, 0, {1}}, {t, 0, {0}}});
  }

  // Puts the whole screen in the state's place at once, without slides. Needs the old surroundings
  // detached beforehand, as it only attaches.
  void Build(bool pad) {
    Around(state.node, true);
    SetPad();
    if (pad) PadIn(0.5);
    const eng::Point2 v = View(state.node), s = Stand(state.node);
    if (eng::Exists(kNetObj)) eng::O(kNetObj).pos(v.x, v.y);
    if (eng::Exists(kPlayer)) eng::O(kPlayer).pos(s.x, s.y);
    for (int n = 1; n <= kNodes; ++n)
      if (eng::Exists(Marker(n))) eng::O(Marker(n)).alpha(state.map[size_t(n - 1)] ? 1 : 0);
    if (eng::Exists(kSign)) eng::O(kSign).pos(MapPos(state.node).x, MapPos(state.node).y);
  }

  // Without a transition it builds at once. With one it fades to black, swaps the surroundings
  // unseen and fades back; then it either takes the step in `then` or unlocks the input.
  void SetAll(bool transition, int left, std::optional<Key> then) {
    if (!transition) {
      if (eng::Exists(kPad)) eng::O(kPad).alpha(0);
      Build(true);
      return;
    }
    LockInput();
    eng::Obj root(kRoot);
    root.animate(eng::ch::kColor, {{0, 0, {1, 1, 1}}, {0.5, 2, {0, 0, 0}}}, [this, left, then] {
      // Detaching comes before Build because the two surroundings can overlap. On a reset from
      // node 2 this takes off 2, 8, 3, 7 and 1, and Build puts 1 and 2 back with 9 and 10.
      Around(left, false);
      // With a step to follow the pad is not faded in, since Step fades it out straight away.
      Build(!then);
      eng::O(kRoot).animate(eng::ch::kColor, {{0, 0, {0, 0, 0}}, {0.5, 1, {1, 1, 1}}}, [this, then] {
        if (then)
          Step(*then, false);
        else
          UnlockInput();
      });
    });
  }

  // Every clip under the helper goes back to the storage.
  static void ParkAll() {
    if (!eng::Exists(kPlayer) || !eng::Exists(kStorage)) return;
    for (eng::Obj c : eng::O(kPlayer).children()) c.attach(eng::Obj(kStorage));
  }
  // Also turns looping back on, because WalkEnds switches it off to let the last pass end.
  static void Park(const std::string& clip) {
    if (!eng::Exists(clip)) return;
    eng::Obj c(clip);
    c.video_stop();
    c.video_loop(true);
    c.active(false);
    if (eng::Exists(kStorage)) c.attach(eng::Obj(kStorage));
  }
  static void Show(const std::string& clip) {
    if (!eng::Exists(clip) || !eng::Exists(kPlayer)) return;
    eng::O(clip).active(true).visible(true).attach(eng::Obj(kPlayer));
  }
  // The looped walk clip plays its pass out, then `end` follows.
  static void WalkEnds(const std::string& clip, std::function<void()> end) {
    // A missing or stopped clip has no end to wait for, so `end` runs directly; otherwise the move
    // would not finish.
    if (!eng::Exists(clip) || !eng::O(clip).video_playing()) {
      Park(clip);
      end();
      return;
    }
    eng::O(clip).video_loop(false, [clip, end] {
      Park(clip);
      end();
    });
  }
  static void Play(const std::string& clip, std::function<void()> end) {
    if (!eng::Exists(clip)) {
      // The chains in Arrive and DeadEnd go on in `end`, so it must run without a clip too.
      end();
      return;
    }
    eng::O(clip).video_play(std::move(end));
  }

  void Press(Key k) {
    // Drops presses while a move or another phase is under way. SetAll calls Step directly and so
    // passes by this test.
    if (phase() != MmgPhase::Idle) return;
    Step(k, true);
  }

  // A move in `k`; with the arrow when the player pressed it.
  void Step(Key k, bool arrow) {
    LockInput();
    if (arrow) {
      const KeyLook& look = kKeys[size_t(k)];
      if (eng::Exists(look.arrow)) {
        eng::Obj a(look.arrow);
        // The arrow dips by 9 and returns within 0.4 s, even when the direction leads nowhere.
        a.animate(eng::ch::kY, {{0, 0, {a.y()}}, {0.2, 0, {a.y() + 9}}, {0.4, 0, {a.y()}}});
      }
      if (eng::Exists(look.glow)) eng::O(look.glow).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.2, 0, {0}}, {0.4, 0, {1}}});
    }
    const int from = state.node, target = Link(from, k);
    // Tested before BeginMove, so a direction without a link leaves no move open and nothing to
    // undo but the lock.
    if (!target) {
      UnlockInput();
      return;
    }
    BeginMove();
    PadOut(0.5);
    // The previous move leaves its stat clip under the player; it has to go before the walk clip
    // is shown.
    ParkAll();
    const std::string walk = Clip(k, "walk");
    Show(walk);
    if (eng::Exists(walk)) eng::O(walk).video_play({}, true);
    // Going sideways, the player gets z 3 and the two extra pieces 4; going up or down, 1 and 0.
    // The order of the two is thus reversed between the axes.
    const bool across = k == Left || k == Right;
    if (eng::Exists(kPlayer)) eng::O(kPlayer).z(across ? 3 : 1);
    for (const char* dop : {"obj_subwater_node_1_up_dop", "obj_subwater_node_8_up_dop"})
      if (eng::Exists(dop)) eng::O(dop).z(across ? 4 : 0);
    // The node being left is still attached. From 1 to 2 this adds 8, 3 and 7, so they are there
    // before the net slides.
    Around(target, true, from);
    // Stand and View of a node add up to (512, 384), so with the same time and curve the player's
    // slide and the net's cancel out. Changing one of these two lines alone would let the player
    // drift from the middle.
    Move2(kPlayer, Stand(from), Stand(target), kMoveTime, 1);
    Move2(kNetObj, View(from), View(target), kMoveTime, 1);
    Move2(kSign, MapPos(from), MapPos(target), kMoveTime, 0);
    kit::Sfx("aud_helper_go");
    ld().StartTimer(kMapAt, [this, k, from, target] {
      // Just a first visit fades the marker in; a known node keeps its marker as it is.
      if (!state.map[size_t(target - 1)] && eng::Exists(Marker(target))) {
        eng::O(Marker(target)).alpha(0);
        FadeAlpha(Marker(target), 1, 0.3);
      }
      // The visit is saved now, with state.node still at `from`: a game loaded from this record
      // starts at the old node with the target already marked.
      state.map[size_t(target - 1)] = true;
      Save();
      if (NodeAt(target).dead_end)
        DeadEnd(k, from, target);
      else
        Arrive(k, from, target);
    });
  }

  void Arrive(Key k, int from, int target) {
    // The walk clip loops, so it is left to finish its pass before the sitting clip replaces it.
    WalkEnds(Clip(k, "walk"), [this, k, from, target] {
      const std::string sits = Clip(k, "sits");
      Show(sits);
      if (eng::Exists(sits)) eng::O(sits).video_seek(0);
      auto sit = [this, k, from, target, sits] {
        kit::Sfx("aud_helper_sit");
        Play(sits, [this, k, from, target, sits] {
          Show(Clip(k, "stat"));
          Park(sits);
          // Detaches the old node and its other neighbours. After a move from 1 to 2 that is 1, 9
          // and 10; the way back attaches them again through Step.
          Around(from, false, target);
          // state.node is left at the last junction, since Read refuses a record that stands on
          // the victory node. The input stays locked here and is released in Finish.
          if (NodeAt(target).victory) {
            EndMove();
            Win();
            return;
          }
          // Set before SetPad, which reads the links of the current node.
          state.node = target;
          Save();
          SetPad();
          PadIn(0.5);
          EndMove();
          UnlockInput();
        });
      };
      if (eng::Exists(sits))
        eng::O(sits).animate(eng::ch::kAngle, {{0, 0, {eng::O(sits).angle()}}}, sit);
      else
        sit();
    });
  }

  // The helper sits down, takes fright and walks back by the opposite clips. From node 1, Left
  // leads to 9 and the way back uses the Right clips. state.node stays at `from` throughout, since
  // dead ends have no links of their own to leave by.
  void DeadEnd(Key k, int from, int target) {
    const Key back = Opposite(k);
    WalkEnds(Clip(k, "walk"), [this, k, back, from, target] {
      kit::Sfx("aud_helper_sit");
      const std::string sits = Clip(k, "sits");
      Show(sits);
      Play(sits, [this, k, back, from, target, sits] {
        Park(sits);
        Show(Clip(k, "stat"));
        kit::Sfx("aud_helper_scare");
        const std::string fright = eng::Exists(Fright(target)) ? eng::O(Fright(target)).seq() : "";
        ld().AnimPlay(Fright(target), fright, [this, k, back, from, target] {
          Park(Clip(k, "stat"));
          const std::string walk = Clip(back, "walk");
          Show(walk);
          if (eng::Exists(walk)) eng::O(walk).video_play({}, true);
          // The same slides as in Step with the ends swapped; the one of the net carries the rest
          // of the chain.
          Move2(kPlayer, Stand(target), Stand(from), kMoveTime, 1);
          Move2(kSign, MapPos(target), MapPos(from), kMoveTime, 0);
          kit::Sfx("aud_helper_go");
          Move2(kNetObj, View(target), View(from), kMoveTime, 1, [this, back, target, walk] {
            // Puts the fright animation back to its first frame for the next visit.
            if (eng::Exists(Fright(target))) eng::O(Fright(target)).set_frame(eng::O(Fright(target)).seq(), 0);
            // The pad may already fade in here: state.node is still `from`, and the lock holds
            // presses off until the helper has sat down.
            SetPad();
            PadIn(0.5);
            WalkEnds(walk, [this, back] {
              const std::string sits = Clip(back, "sits");
              Show(sits);
              kit::Sfx("aud_helper_sit");
              Play(sits, [this, back, sits] {
                Park(sits);
                Show(Clip(back, "stat"));
                // No save is needed at this point, as Step stored the visit and the node has not
                // changed.
                EndMove();
                UnlockInput();
              });
            });
          });
        });
      });
    });
  }

  // The win: no animation, no handlers in the end step and no return check;
  // the items, the helper's flight home, then the return by a timer.
  void Finish() {
    kit::WinButtons("subwater", false);
    // The move's hold ends with it; the return below holds its own.
    UnlockInput();
    SoundMgTheme(false);
    cmn().SetEventDone(win_event());
    WinEnded();
    // For this type the secret room takes over, so no items are given and no return is started.
    if (type() == "scr" && eng::Has("rm_secretroomscr", "ResetMgGame")) {
      eng::Call("rm_secretroomscr", "ResetMgGame");
      return;
    }
    intf().impl.ShowMgAchievements();
    // Goes through the events defined in the constructor, which give the items at once.
    eng::Call(module(), "get_keypart2");
    eng::Call(module(), "get_magicdiadem");
    const std::string ev = win_event();
    auto handlers = [ev] { cmn().CallEventHandler(ev); };
    // With the flight available, the win handlers are passed on to it; otherwise they run here and
    // the player object is deleted in its place.
    if (intf().helper.HelperFlyReturn.Has()) {
      intf().helper.HelperFlyReturn.Traced({kPlayer, eng::Value(handlers)});
    } else {
      handlers();
      if (eng::Exists(kPlayer)) eng::O(kPlayer).del();
    }
    // The timer's lambda keeps a copy of the lock, so it is held for the 2 s after this method
    // returns and let go once the room has changed.
    SharedLock lock = TakeShared();
    const std::string parent = row().parent;
    ld().StartTimer(2, [parent, lock] {
      cmn().GotoRoom(parent);
      lock->Release();
    });
    // Written at once and not in the timer, so the record names the parent room during the 2 s of
    // waiting as well.
    game::CommonRecord(type())["currentroom"] = parent;
  }

  // Filled once in Init and indexed by node number less 1: the place in the net, the net position
  // that centres it, and the place on the map.
  std::array<eng::Point2, kNodes> stand_{}, view_{}, map_pos_{};
};

}  // namespace

}  // namespace game::subwater

namespace game {
std::unique_ptr<eng::Module> MakeMgSubwater() { return std::make_unique<subwater::MgSubwater>(); }
}  // namespace game
