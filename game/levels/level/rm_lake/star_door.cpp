/*
 * Keeps the star puzzle's board as numbers, moves the scene's nodes to match and plays the
 * scripted solution. The functions in stars work on a StarBoard alone; StarDoor draws that board
 * and takes the clicks. A click changes state first, then SetStar or SetRay animates the nodes
 * toward it, and a timer releases the lock, ends the move and tests for the win. Rays hang from
 * their star's node, so a turn rewrites one number and no ray's slot. Build has to make the nodes
 * before Place can set them.
 */
#include "game/levels/level/rm_lake/star_door.h"

#include <cmath>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace stars {

namespace {

constexpr double kQuarter = 1.5708;

// Indexed by star number less one: top, left, centre, right, bottom, with y growing downward. The
// slots below run left, below, right, above, in the star's own unturned frame.
const eng::Point2 kStarAt[kStars] = {{0, -162}, {-162, 0}, {0, 0}, {162, 0}, {0, 162}};
const eng::Point2 kSlotAt[4] = {{-47, 2}, {2, 47}, {47, -2}, {-2, -47}};

// The facing positions: {outer star, its position, the centre's position}.
struct Facing3 {
  // Both positions are places after the star's turn, not slots; RayAt converts one to the other.
  int star, outer, centre;
};
// The first row reads: star 1, at the top, meets the centre with its lower ray (1), and the centre
// answers with its upper one (3).
const Facing3 kFacing[] = {{1, 1, 3}, {2, 2, 0}, {4, 0, 2}, {5, 3, 1}};

// Entry i belongs to ray i + 1, so ray 1 starts on star 4 in slot 2. The twenty pairs are
// distinct, which leaves no slot empty or shared.
const std::pair<int, int> kBegin[kRays] = {{4, 2}, {1, 3}, {1, 0}, {5, 1}, {3, 3}, {3, 1}, {3, 2},
                                           {5, 3}, {2, 1}, {4, 0}, {5, 0}, {2, 0}, {1, 1}, {4, 3},
                                           {3, 0}, {2, 3}, {4, 1}, {5, 2}, {2, 2}, {1, 2}};

// Star moves are positive, ray moves negative.
constexpr int kScript[kMoves] = {3,  -6,  -19, 2,  3,   -7,  -16, -15, -10, 4,   2,   3,   -5,  -12, 3,  -17,
                                 -16, 4,  -19, -8, 5,   3,   2,   -8,  -9,  5,   -4,  -17, -1,  -12, 3,  3,
                                 -13, -4, 1,   3,  -1,  -20, -13, -12, 3,   3,   5,   5,   5,   -11, -20};

// The % operator keeps the sign of its left side: -2 % 4 is -2, and adding 4 before the second %
// gives 2.
int Mod4(int v) { return ((v % 4) + 4) % 4; }

const std::string kStarObj = "obj_todarkstreet_win_todarkstreet_star_";
const std::string kStarSpr = "spr_todarkstreet_win_todarkstreet_star_";
// Without a number this is also the name of the prefab that Build clones the rays from.
const std::string kRayObj = "obj_todarkstreet_win_todarkstreet_ray_";
const std::string kRaySpr = "spr_todarkstreet_win_todarkstreet_ray_";
const std::string kPrefabs = "obj_todarkstreet_win_todarkstreet_prefabs";
const std::string kStarsNode = "obj_todarkstreet_win_todarkstreet_stars";
const std::string kRayLight = "assets/levels/level/rm_lake/zz_todarkstreet/ray_light";

// A sound that plays at most once in `t` seconds (0: once a frame).
void Tick(const std::string& sound, double t = 0) {
  if (SoundSfxTick(sound, t)) kit::Sfx(sound);
}

std::string StarName(int n) { return kStarObj + std::to_string(n); }
std::string RayName(int n) { return kRayObj + std::to_string(n); }

}  // namespace

StarBoard Begin() {
  StarBoard b;
  for (int i = 0; i < kRays; ++i) b.rays[size_t(i)] = kBegin[i];
  return b;
}

// Ray 6 goes to {2, 1} here. The slots are one choice among many, since the win test looks at the
// star alone.
StarBoard Won() {
  StarBoard b;
  for (int i = 1; i <= kRays; ++i) b.rays[size_t(i - 1)] = {Home(i), (i - 1) % 4};
  return b;
}

int RayAt(const StarBoard& b, int star, int pos) {
  // A star's turn moves its slots on by rot, so the slot is the position less the turn. With rot
  // 3, position 1 is held by slot 2.
  const int slot = Mod4(pos - b.rot[size_t(star - 1)]);
  for (int i = 0; i < kRays; ++i)
    if (b.rays[size_t(i)] == std::pair{star, slot}) return i + 1;
  return 0;
}

bool Facing(const StarBoard& b, int first, int second) {
  // Nothing selected is ray 0, which must not reach the index below.
  if (first < 1 || first > kRays || second < 1 || second > kRays) return false;
  const int s = b.rays[size_t(first - 1)].first;
  for (const Facing3& f : kFacing) {
    // The pair may be clicked in either order. After one turn of the centre from the start, its
    // rot is 3, so ray 6 in slot 1 stands at position 0 and faces ray 19 on star 2: rays 6 and 19
    // can swap.
    const int outer = RayAt(b, f.star, f.outer), centre = RayAt(b, kCentre, f.centre);
    if (s == f.star && outer == first && centre == second) return true;
    if (s == kCentre && centre == first && outer == second) return true;
  }
  return false;
}

// Slots and turns don't count, so turning a star never changes this number; a swap can.
int AtHome(const StarBoard& b) {
  int n = 0;
  for (int i = 1; i <= kRays; ++i) n += b.rays[size_t(i - 1)].first == Home(i);
  return n;
}

std::pair<bool, int> Move(int n) {
  // Star 0 is the harmless answer for a number outside the script: ClickStar turns it away. A ray
  // swap takes two moves, one to select and one to swap.
  if (n < 1 || n > kMoves) return {true, 0};
  const int m = kScript[n - 1];
  return {m > 0, std::abs(m)};
}

std::optional<StarBoard> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto rot = j.find("stars_rot");
  auto rays = j.find("rays_pos");
  if (rot == j.end() || rays == j.end() || !rot->is_array() || !rays->is_array() || rot->size() != kStars ||
      rays->size() != kRays)
    return std::nullopt;
  StarBoard b;
  for (size_t i = 0; i < size_t(kStars); ++i) {
    // The range matters beyond tidiness: SetRay indexes kSlotAt by slot, and the stars are looked
    // up by number less one.
    auto r = SavedWhole((*rot)[i], 0, 3);
    if (!r) return std::nullopt;
    b.rot[i] = *r;
  }
  // Twenty distinct pairs out of 5 x 4 fill the whole board, so refusing a duplicate also rules
  // out an empty slot, where RayAt would give 0.
  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i < size_t(kRays); ++i) {
    const eng::Json& p = (*rays)[i];
    if (!p.is_array() || p.size() != 2) return std::nullopt;
    auto star = SavedWhole(p[0], 1, kStars);
    auto slot = SavedWhole(p[1], 0, 3);
    if (!star || !slot || !seen.insert({*star, *slot}).second) return std::nullopt;
    b.rays[i] = {*star, *slot};
  }
  return b;
}

eng::Json Write(const StarBoard& b) {
  eng::Json rot = eng::Json::array(), rays = eng::Json::array();
  for (int r : b.rot) rot.push_back(r);
  for (const auto& [star, slot] : b.rays) rays.push_back(eng::Json::array({star, slot}));
  return {{"stars_rot", rot}, {"rays_pos", rays}};
}

}  // namespace stars

using namespace stars;

namespace {

ChooseLoadSetup DoorSetup() {
  ChooseLoadSetup s;
  s.room = "rm_lake";
  s.zz = "zz_todarkstreet";
  s.game = "todarkstreet";
  s.needs = Requirements(std::vector<std::string>{"use_star1", "use_star2"});
  s.time = kPlace;
  s.moves = kMoves;
  s.step = kStep;
  return s;
}

bool Idle(const MmgCore& g) { return g.phase() == MmgPhase::Idle; }

}  // namespace

StarDoor::StarDoor() : ChooseLoad("win_todarkstreet_game", "win_todarkstreet", DoorSetup()) {}

void StarDoor::Build() {
  for (int n = 1; n <= kStars; ++n) {
    eng::Obj star(StarName(n));
    if (!star.exists()) continue;
    // Read before the star's own picture is blanked below, because the clones' pictures are named
    // from it.
    const std::string res = star.res();
    const std::string spr = kStarSpr + std::to_string(n);
    eng::Obj colour = eng::Clone(star, spr, star);
    eng::Obj dot = eng::Clone(star, spr + "_dot", star);
    // The light hangs from the colour, not from the star, so it follows the extra swing ClickStar
    // gives the colour.
    eng::Obj light = eng::Clone(star, spr + "_light", colour);
    colour.pos(0, 0).angle(0).z(100).visible(true).input(false);
    dot.pos(0, 0).angle(0).z(200).visible(true).input(false).res(res + std::to_string(n));
    light.pos(0, 2).angle(0).alpha(0).visible(true).input(false).blend(2).res(res + "_light");
    // The star's node stays as an invisible 50 by 50 click area that carries the turn for the
    // sprites and rays under it.
    star.res("").pos(kStarAt[n - 1].x, kStarAt[n - 1].y).rect(-25, -25, 50, 50).input(true);
    star.on(eng::Ev::Down, [this, n] { ClickStar(n); });
    star.on(eng::Ev::Enter, [this, n] { Hover(n, true); });
    star.on(eng::Ev::Leave, [this, n] { Hover(n, false); });
  }
  eng::Obj prefab(kRayObj);
  eng::Obj holder(kPrefabs);
  if (!prefab.exists() || !holder.exists()) return;
  const std::string res = prefab.res();
  for (int n = 1; n <= kRays; ++n) {
    const std::string name = RayName(n);
    eng::Obj ray = eng::Clone(prefab, name, holder);
    eng::Obj colour = eng::Clone(prefab, kRaySpr + std::to_string(n), ray);
    eng::Obj tint = eng::Clone(prefab, name + "_tint", ray);
    eng::Obj light = eng::Clone(prefab, name + "_light", ray);
    // A ray wears the colour of its home star: rays 5 to 8 take picture 2. The black tint above it
    // shows while the ray is away from home.
    const std::string own = res + std::to_string(Home(n));
    colour.pos(0, 0).angle(0).z(-5).input(false).res(own);
    tint.pos(0, 0).angle(0).z(1).input(false).res(own + "black");
    light.pos(0, 0).angle(0).z(10).alpha(0).input(false).res(kRayLight);
    ray.res("").visible(true).rect(-25, -25, 50, 50).input(true);
    ray.on(eng::Ev::Down, [this, n] { ClickRay(n); });
    ray.on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); });
    ray.on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
  }
}

void StarDoor::Place(std::optional<double> time) {
  for (int n = 1; n <= kStars; ++n) SetStar(n, time);
  for (int n = 1; n <= kRays; ++n) SetRay(n, time);
}

void StarDoor::SetStar(int n, std::optional<double> time) {
  eng::Obj star(StarName(n));
  if (!star.exists()) return;
  const double target = state.rot[size_t(n - 1)] * kQuarter;
  if (!time) {
    // A turn still running would go on writing the angle after it was set.
    star.stop_animation("angle");
    star.angle(target);
    return;
  }
  // From rot 0 to 3 the target is three quarters, though the move is one quarter back; the start
  // angle is therefore brought near the target first.
  const double from = ld().Math.AngCloser(star.angle(), target);
  Tick("aud_clk_star_lake");
  star.animate("angle", {{0, 0, {from}}, {*time, 3, {target}}});
}

void StarDoor::SetRay(int i, std::optional<double> time) {
  eng::Obj ray(RayName(i));
  const auto [s, k] = state.rays[size_t(i - 1)];
  eng::Obj star(StarName(s));
  if (!ray.exists() || !star.exists()) return;
  const eng::Point2 to = kSlotAt[k];
  const double angle = k * kQuarter;
  if (!time) {
    ray.attach(star);
    ray.pos(to.x, to.y).angle(angle);
    Tint(i);
    return;
  }
  // Place and angle are measured against the new star before attaching, then set again after it,
  // so the ray starts from where it is seen instead of jumping with its new parent.
  const eng::Point2 at = ray.pos_in(star);
  const double turned = ld().Math.AngCloser(ld().Math.AngNorm(ray.world_angle() - star.world_angle()), angle);
  if (ray.parent().name() != star.name()) eng::O(RayName(i) + "_tint").alpha(1);
  ray.attach(star);
  ray.pos(at.x, at.y).angle(turned);
  const double t = *time;
  // A ray already in its slot has no path to follow, so it pulses to 1.05 and back instead.
  if (std::abs(at.x - to.x) < 1e-6 && std::abs(at.y - to.y) < 1e-6)
    ray.animate("scale_xy", {{0, 0, {1, 1}}, {t / 2, 3, {1.05, 1.05}}, {t, 3, {1, 1}}});
  else
    ray.animate("pos_xy", ld().Anim.Spiral(at, to, -0.3, t, 100));
  ray.animate("angle", {{0, 0, {turned}}, {t, 3, {angle}}});
  // The 0.1 s gap keeps the two rays of a swap, or the twenty of a Place, from sounding together.
  Tick("aud_clk2_star_lake", 0.1);
  // The home test reads state at landing, and the tint is dropped then, not at the start of the
  // flight.
  kit::After(t, [this, i] {
    if (state.rays[size_t(i - 1)].first == Home(i)) Tick("aud_mmg_glow3", 0.1);
    Tint(i);
  });
}

void StarDoor::Tint(int i) {
  const std::string tint = RayName(i) + "_tint";
  if (eng::Exists(tint)) eng::O(tint).alpha(state.rays[size_t(i - 1)].first == Home(i) ? 0 : 1);
}

void StarDoor::ClearSelection() {
  if (selected_ && eng::Exists(RayName(selected_) + "_light")) eng::O(RayName(selected_) + "_light").alpha(0);
  selected_ = 0;
}

void StarDoor::ClickStar(int n) {
  eng::Log("star " + std::to_string(n));
  if (n < 1 || n > kStars || !Idle(*this)) return;
  int& r = state.rot[size_t(n - 1)];
  // Adding 3 is one step back without going negative: 0 becomes 3, and 3 becomes 2.
  r = (r + 3) % 4;
  SetStar(n, kMove);
  SharedLock lock = TakeShared();
  BeginMove();
  const std::string colour = kStarSpr + std::to_string(n);
  if (eng::Exists(colour)) eng::O(colour).animate("angle", {{0, 0, {0}}, {0.15, 3, {-kQuarter}}, {kMove, 3, {0}}});
  WinTest();
  // The lambda's copy of the lock keeps it alive until the turn ends.
  kit::After(kMove, [this, lock] {
    lock->Release();
    EndMove();
    WinTest();
  });
  ClearSelection();
}

void StarDoor::ClickRay(int n) {
  eng::Log("ray " + std::to_string(n));
  if (n < 1 || n > kRays || !Idle(*this)) return;
  auto light = [](int ray, double a) {
    if (eng::Exists(RayName(ray) + "_light")) eng::O(RayName(ray) + "_light").alpha(a);
  };
  if (!selected_) {
    selected_ = n;
    light(n, 1);
    Tick("aud_mmg_menter3");
    return;
  }
  if (selected_ == n) {
    ClearSelection();
    return;
  }
  // Kept because ClearSelection sets selected_ to 0 before the swap uses it.
  const int c = selected_;
  if (!Facing(state, c, n)) {
    ClearSelection();
    selected_ = n;
    light(n, 1);
    Tick("aud_mmg_menter3");
    return;
  }
  ClearSelection();
  SharedLock lock = TakeShared();
  BeginMove();
  // Star and slot change hands together, so the twenty pairs stay distinct.
  std::swap(state.rays[size_t(c - 1)], state.rays[size_t(n - 1)]);
  SetRay(c, kMove);
  SetRay(n, kMove);
  kit::After(kMove, [this, lock] {
    lock->Release();
    EndMove();
    WinTest();
  });
}

void StarDoor::Hover(int n, bool in) {
  ld().ShCur(in ? CURSOR_HAND : CURSOR_DEFAULT);
  if (in) Tick("aud_mmg_glow2");
  eng::Obj light(kStarSpr + std::to_string(n) + "_light");
  // Starting from the present alpha lets a quick leave and return carry on without a flash.
  if (light.exists()) light.animate("alpha", {{0, 0, {light.alpha()}}, {kLightFade, 0, {in ? 1.0 : 0.0}}});
}

void StarDoor::PlayWin(bool skipped, std::function<void()> end) {
  SharedLock lock = TakeShared();
  kit::Sfx("reserved/aud_mmg_win");
  ClearSelection();
  kit::After(skipped ? 0.3 : 0, [] {
    eng::Obj node(kStarsNode);
    if (!node.exists()) return;
    int i = 0;
    for (eng::Obj star : node.children()) {
      const double turn = i++ < 2 ? kQuarter : -kQuarter;
      star.animate("angle", {{0, 0, {0}}, {0.01, 0, {0}}, {0.6, 3, {turn}}}, {}, {.relative = true});
    }
    kit::Sfx("aud_clk_star_lake");
  });
  // The turn takes 0.6 s and starts at 0 or 0.3, so both ways leave 0.3 s of rest before the end
  // is reported.
  kit::After(skipped ? 1.2 : 0.9, [lock, end = std::move(end)] {
    lock->Release();
    end();
  });
}

void StarDoor::Move(int n) {
  const auto [star, which] = stars::Move(n);
  if (star)
    ClickStar(which);
  else
    ClickRay(which);
}

}  // namespace game
