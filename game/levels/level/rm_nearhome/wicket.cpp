#include "game/levels/level/rm_nearhome/wicket.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Json;

constexpr double kMove = 0.4;   // a pumpkin's swap with the gap
constexpr double kSet = 0.7;    // the whole board placed
constexpr double kGlow = 0.3;   // a face lighting up
constexpr const char* kLayer = "obj_wicket_win_wicket_zoom";
constexpr const char* kPumpkin = "anm_wicket_anm_pumpkin";

// The graph of places, 13 links.
constexpr std::array<std::pair<int, int>, 13> kNet = {{
    {1, 3}, {1, 4}, {1, 2}, {2, 5}, {2, 6}, {3, 7}, {4, 7}, {4, 9}, {5, 8}, {5, 9}, {6, 8}, {7, 9}, {8, 9},
}};
// The faces light in this order at the win.
constexpr std::array<int, 8> kLightOrder = {4, 7, 3, 1, 2, 6, 8, 5};

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_nearhome";
  s.zz = "zz_wicket";
  s.game = "wicket";
  s.needs = Requirements("use_skull");
  s.time = kSet;
  s.moves = static_cast<int>(Wicket::kHash.size());
  s.reset_saved_at_end = true;
  return s;
}

std::string Piece(int k) { return "spr_wicket_pumpkin_" + std::to_string(k); }
std::string Face(int k) { return "spr_wicket_face_" + std::to_string(k); }
std::string Light(int place) { return "spr_wicket_light_" + std::to_string(place); }

WicketPos PosOf(const std::string& obj) {
  if (!eng::Exists(obj)) return {};
  return {eng::O(obj).x(), eng::O(obj).y()};
}

void FaceTo(int k, double to) {
  if (!eng::Exists(Face(k))) return;
  eng::Obj f(Face(k));
  f.animate("alpha", {{0, 0, {f.alpha()}}, {kGlow, 0, {to}}});
}

void FaceOff(int k) {
  if (!eng::Exists(Face(k))) return;
  eng::O(Face(k)).stop_animation("alpha");
  eng::O(Face(k)).alpha(0);
}

}  // namespace

bool Wicket::Joined(int a, int b) {
  for (const auto& [p, q] : kNet)
    if ((p == a && q == b) || (p == b && q == a)) return true;
  return false;
}

Wicket::Wicket() : ChooseLoad("wicket", "win_wicket", Setup()) {}

// The pumpkins' places as the scene gives them: read once per game, while
// they still stand at home.
void Wicket::ReadHomes() const {
  if (homes_read_) return;
  homes_read_ = true;
  for (int k = 1; k <= 9; ++k) homes_[size_t(k - 1)] = PosOf(Piece(k));
}

const std::array<WicketPos, 9>& Wicket::homes() const {
  ReadHomes();
  return homes_;
}

int Wicket::PlaceAt(const WicketPos& p) const {
  for (int k = 1; k <= 9; ++k)
    if (homes()[size_t(k - 1)] == p) return k;
  return 0;
}

bool Wicket::Home(int k) const { return state.pos[size_t(k - 1)] == homes()[size_t(k - 1)]; }

WicketBoard Wicket::Solution() const {
  WicketBoard b;
  b.pos = homes();
  return b;
}

// The solved board scrambled by the list, each entry a swap with the gap.
WicketBoard Wicket::Start() const {
  WicketBoard b = Solution();
  for (int k : kHash) std::swap(b.pos[size_t(k - 1)], b.pos[size_t(kGap - 1)]);
  return b;
}

bool Wicket::Solved() const { return state == Solution(); }

// Nine records, each at a distinct home place; anything else is refused.
std::optional<WicketBoard> Wicket::Read(const Json& saved) const {
  if (!saved.is_array() || saved.size() != 9) return std::nullopt;
  WicketBoard b;
  std::set<int> places;
  for (size_t i = 0; i < 9; ++i) {
    const auto x = Real(&saved[i], "pos_x"), y = Real(&saved[i], "pos_y");
    if (!x || !y) return std::nullopt;
    b.pos[i] = {*x, *y};
    const int place = PlaceAt(b.pos[i]);
    if (place == 0 || !places.insert(place).second) return std::nullopt;
  }
  return b;
}

Json Wicket::Write(const WicketBoard& b) const {
  Json out = Json::array();
  for (const WicketPos& p : b.pos) out.push_back({{"pos_x", p.x}, {"pos_y", p.y}});
  return out;
}

void Wicket::Build() {
  ReadHomes();
  for (int k = 1; k <= 9; ++k) {
    if (!eng::Exists(Piece(k))) continue;
    eng::O(Piece(k))
        .on(eng::Ev::Down, [this, k] { Press(k); })
        .on(eng::Ev::Enter, [this, k] { Enter(k); })
        .on(eng::Ev::Leave, [this, k] { Leave(k); })
        .input(true)
        .active(true);
  }
}

void Wicket::Open() {
  const bool first = !built();
  Loader();
  // Later openings show the board as it stands, at once.
  if (!first && !won() && ld().CheckRequirements(setup().needs)) Choose(Choice::Place);
}

void Wicket::Place(std::optional<double> time) {
  // Before the skull is in, the pumpkins wait at home for the preview.
  if (!time && !ld().CheckRequirements(setup().needs)) return;
  if (!time) {
    for (int k = 1; k <= 9; ++k) {
      const WicketPos& p = state.pos[size_t(k - 1)];
      if (eng::Exists(Piece(k))) eng::O(Piece(k)).pos(p.x, p.y);
      if (eng::Exists(Face(k))) eng::O(Face(k)).alpha(Home(k) ? 1 : 0);
    }
    return;
  }
  const bool solved = Solved();
  for (int k = 1; k <= 9; ++k) {
    if (!eng::Exists(Piece(k))) continue;
    eng::Obj piece(Piece(k));
    const WicketPos to = state.pos[size_t(k - 1)];
    const WicketPos from{piece.x(), piece.y()};
    if (!Home(k)) FaceOff(k);
    piece.animate("pos_xy", {{0, 0, {from.x, from.y}}, {*time, 2, {to.x, to.y}}});
    if (from == to) {
      const double turn = eng::E().random().Int(0, 100) > 50 ? -2 * std::numbers::pi : 2 * std::numbers::pi;
      const std::string name = Piece(k);
      piece.animate("angle", {{0, 0, {0}}, {*time, 0, {turn}}}, [name] {
        if (eng::Exists(name)) eng::O(name).angle(0);
      });
      continue;
    }
    const double t = *time;
    piece.animate("scale_xy", {{0, 0, {1, 1}}, {t * 0.33, 2, {1.5, 1.5}}, {t * 0.66, 2, {1.25, 1.5}}, {t, 2, {1, 1}}},
                  [this, k, solved] {
                    if (Home(k) && !solved) FaceTo(k, 1);
                  });
    ld().FxBlickAnmObj(Piece(k));
  }
}

void Wicket::OnReset() {
  kit::Sfx(state == Start() ? "aud_mmg_wrong" : "aud_mmg_move3");
  ChooseLoad::OnReset();
}

void Wicket::OnSkip() {
  kit::Sfx("aud_mmg_move3");
  ChooseLoad::OnSkip();
}

void Wicket::Preview(std::function<void()> handover, std::function<void()> end) {
  previewing_ = true;
  if (eng::Exists(kPumpkin)) eng::O(kPumpkin).animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}});
  auto shown = [this, handover = std::move(handover), end = std::move(end)] {
    previewing_ = false;
    if (handover) handover();
    // Closed meanwhile, the zoom-in keeps the HUD the room's: the board is
    // reset unseen, and the next opening shows the game.
    Common* c = Common::Get();
    if (c && c->GetCurrentSubRoom() == setup().zz) {
      cmn().MiniGameShow({setup().game});
      Reset();
    } else {
      state = Start();
      Save();
    }
    if (end) end();
  };
  if (!eng::Exists(kLayer)) {
    kit::Later(std::move(shown));
    return;
  }
  eng::O(kLayer).enable(true);
  eng::O(kLayer).animate("alpha", {{0, 0, {0}}, {0.3, 0, {1}}, {0.6, 0, {1}}}, std::move(shown));
}

void Wicket::Press(int k) {
  if (k < 1 || k >= kGap || !playable() || phase() != MmgPhase::Idle || !ld().CheckRequirements(setup().needs))
    return;
  BeginMove();
  LockInput();
  // The places by where the objects stand: a piece between places has none.
  const int from = PlaceAt(PosOf(Piece(k))), gap = PlaceAt(PosOf(Piece(kGap)));
  if (from == 0 || gap == 0 || !Joined(from, gap)) {
    Wrong(k);
    return;
  }
  const WicketPos at = state.pos[size_t(k - 1)], to = state.pos[size_t(kGap - 1)];
  std::swap(state.pos[size_t(k - 1)], state.pos[size_t(kGap - 1)]);
  kit::Sfx("aud_mmg_move3");
  if (!Home(k)) FaceOff(k);
  if (eng::Exists(Piece(kGap))) eng::O(Piece(kGap)).animate("pos_xy", {{0, 0, {to.x, to.y}}, {kMove, 0, {at.x, at.y}}});
  auto arrived = [this, k] {
    EndMove();
    if (Solved()) {
      // The lock is held into the win; nothing is saved.
      WinTest();
      return;
    }
    if (Home(k)) {
      FaceTo(k, 1);
      kit::Sfx("aud_xx_glow");
    }
    WinTest();
    UnlockInput();
  };
  if (!eng::Exists(Piece(k))) {
    kit::Later(std::move(arrived));
    return;
  }
  eng::O(Piece(k)).animate("pos_xy", {{0, 0, {at.x, at.y}}, {kMove, 0, {to.x, to.y}}}, std::move(arrived));
}

// A pumpkin that cannot move shrinks and comes back.
void Wicket::Wrong(int k) {
  kit::Sfx("aud_mmg_wrong");
  const eng::KeyList pulse = {{0, 0, {1, 1}}, {0.25, 0, {0.8, 0.8}}, {0.5, 1, {1, 1}}};
  if (eng::Exists(Face(k))) eng::O(Face(k)).animate("scale_xy", pulse);
  auto done = [this] {
    EndMove();
    UnlockInput();
  };
  if (eng::Exists(Piece(k)))
    eng::O(Piece(k)).animate("scale_xy", pulse, done);
  else
    kit::Later(done);
}

void Wicket::Enter(int k) {
  if (k >= kGap) return;
  ld().ShCur(CURSOR_HAND);
  kit::Sfx("aud_mmg_menter2");
  if (const int place = PlaceAt(PosOf(Piece(k)))) kit::SetAlpha(Light(place), 1);
  if (Home(k) && eng::Exists(Face(k))) eng::O(Face(k)).blend(0).color(0, 0, 0);
}

void Wicket::Leave(int k) {
  if (k >= kGap) return;
  ld().ShCur(CURSOR_DEFAULT);
  for (int p = 1; p <= 9; ++p) kit::SetAlpha(Light(p), 0);
  if (Home(k) && eng::Exists(Face(k))) eng::O(Face(k)).blend(2).color(1, 1, 1);
}

void Wicket::Move(int n) {
  if (n < 1 || n > static_cast<int>(kHash.size())) return;
  Press(kHash[kHash.size() - size_t(n)]);
}

// The room's win action plays the lights; the game only hands over.
// The room's win takes the press's lock over.
void Wicket::PlayWin(bool, std::function<void()> end) {
  UnlockInput();
  end();
}

void Wicket::Lights() {
  const std::vector<eng::KeyList> keys = ld().Anim.Liquid(2.4, 8, 0, 1, 0.85, false);
  for (size_t i = 0; i < kLightOrder.size() && i < keys.size(); ++i) {
    const std::string face = Face(kLightOrder[i]);
    if (!eng::Exists(face)) continue;
    eng::KeyList k = keys[i];
    eng::Obj f(face);
    if (!k.empty()) k.front().v = {f.alpha()};
    f.animate("alpha", k);
    // The peak of each face has its sound.
    if (k.size() >= 3) kit::After(k[2].t, [] { kit::Sfx("aud_xx_glow"); });
  }
}

}  // namespace game
