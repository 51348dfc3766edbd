// The choose-and-load shape of a room's built-in puzzle. Its loader builds
// it once per level load (never once won) and shows it whenever its
// prerequisites are done; `Choose` places the board as it stands, or
// animates it to the begin state (a reset, saved at once) or to the win
// state (a skip), then runs the win test; the win runs once and ends in the
// room's win action. A scripted solution answers the debug console's
// screenshot key one move at a time.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/hubs.h"

namespace game {

enum class Choice { Place, Reset, Skip };

struct ChooseLoadSetup {
  std::string room{};     // the module whose win action ends the win ("rm_lake")
  std::string zz{};       // the zoom-in that holds it, which takes the scripted solution
  std::string game{};     // the name the HUD's buttons know it by ("todarkstreet")
  Requirements needs{};   // what makes it playable
  double time = 0.6;      // a reset's or a skip's placing
  int moves = 0;          // the scripted solution's length
  double step = 0.1;      // the pause before each scripted move
  // Shown by an overlay of its own (a mini-zoom) as it opens, not by the
  // loader.
  bool overlay = false;
  // The progress type its state is kept under ("" follows the level's).
  std::string type{};
  // Each scripted move sets a whole board: a press while one waits still
  // counts, and the waiting move shows the latest.
  bool skip_ahead = false;
  // A reset saves the begin state only once its placing has ended.
  bool reset_saved_at_end = false;
};

template <class State>
class ChooseLoad : public MmgGame<State> {
 public:
  ChooseLoad(std::string name, std::string event, ChooseLoadSetup setup)
      : MmgGame<State>(std::move(name), std::move(event), setup.type), setup_(std::move(setup)) {}

  const ChooseLoadSetup& setup() const { return setup_; }
  bool built() const { return built_; }

  // The loader: called by the zoom-in's PreOpen and by the action that
  // places the last prerequisite.
  void Loader() {
    if (this->won()) return;
    if (!built_) {
      built_ = true;
      this->Load();
      Build();
      Choose(Choice::Place);
      if (eng::Module* zz = eng::Mod(setup_.zz))
        zz->Def("SmartScreenShotStep", [this](const eng::Args&) -> eng::Value { return ScriptStep(), eng::Value(); });
      this->ClosesWith(setup_.zz);
    }
    if (!setup_.overlay && Ready() && !this->won()) cmn().MiniGameShow({setup_.game});
    // A board saved solved, its win lost to a quit: no move would follow.
    if (Ready() && this->TakeSolvedAtLoad()) StartWin(false);
  }

  // The game table's chooseload. A reset or a skip acts only while the game
  // is unwon and nothing of its own runs (the base's Reset and Skip guard it).
  void Choose(Choice c) {
    switch (c) {
      case Choice::Place:
        placing_ = Choice::Place;
        Place(std::nullopt);
        break;
      case Choice::Reset: this->Reset(); break;
      case Choice::Skip: this->Skip(); break;
    }
  }

  // After every move: the win when solved (or skipped), else the board saved.
  void WinTest(bool skipped = false) {
    if (this->won() || this->phase() == MmgPhase::Winning) {
      if (skipped) StartWin(true);
      return;
    }
    if (Solved()) {
      StartWin(false);
      return;
    }
    Unsolved();
    this->Save();
  }

  // One scripted move per press, after a short pause; a press while one is
  // pending is dropped, so that no move is lost. Neither a press nor its
  // move acts while a move, a reset, a skip or the win plays: it would
  // break into it, and it is not counted. The pause is the game's own, so
  // that no move plays once its place has closed.
  void ScriptStep() {
    if (setup_.skip_ahead) {
      if (!Steppable() || played_ >= setup_.moves) return;
      if (step_ < setup_.moves) ++step_;
      if (this->pending(kScriptStep)) return;
      this->After(kScriptStep, setup_.step, [this] {
        if (!Steppable()) return;
        eng::Log(std::to_string(step_) + " step autogame");
        played_ = step_;
        Move(step_);
      });
      return;
    }
    if (!Steppable() || this->pending(kScriptStep) || step_ >= setup_.moves) return;
    this->After(kScriptStep, setup_.step, [this] {
      if (!Steppable() || step_ >= setup_.moves) return;
      const int n = ++step_;
      eng::Log(std::to_string(n) + " step autogame");
      Move(n);
    });
  }

 protected:
  // The scene objects, once per level load.
  virtual void Build() = 0;
  // The board onto the objects: at once, or animated over `time`.
  virtual void Place(std::optional<double> time) = 0;
  virtual State Solution() const = 0;
  virtual bool Solved() const = 0;
  // The win's look; `end` calls the room's win action.
  virtual void PlayWin(bool skipped, std::function<void()> end) = 0;
  // The scripted solution's move `n`, from 1, played as a click.
  virtual void Move(int n) = 0;
  virtual void ClearSelection() {}
  // A win test that did not pass, before the board is saved.
  virtual void Unsolved() {}
  // What the placing under way shows: the board as it stands, a reset or
  // a skip.
  Choice placing() const { return placing_; }
  // A reset of a board that already stood at its start: nothing moves.
  bool fake() const { return fake_; }
  // Whether the board stands at its start, asked before a reset.
  virtual bool AtStart() const { return false; }
  // How long a reset's or a skip's placing takes before its win test.
  virtual double PlaceTime(Choice c, bool fake) const {
    (void)c;
    (void)fake;
    return setup_.time;
  }
  // The placing of a reset or a skip has ended, before its win test.
  virtual void Placed() {}
  bool LoadedSolved() const override { return Solved(); }

  void OnReset() override { Animate(Choice::Reset); }
  void OnSkip() override { Animate(Choice::Skip); }
  void OnWin() override {
    PlayWin(skipped_, [this] {
      eng::CallIf(setup_.room, this->event());
      this->WinEnded();
    });
  }

 private:
  // The board to the begin or the win state, then the win test.
  void Animate(Choice c) {
    ClearSelection();
    fake_ = c == Choice::Reset && AtStart();
    this->state = c == Choice::Reset ? this->Start() : Solution();
    if (c == Choice::Reset && !setup_.reset_saved_at_end) this->Save();
    this->LockInput();
    if (c == Choice::Reset) this->BeginMove();
    placing_ = c;
    Place(setup_.time);
    const bool skipped = c == Choice::Skip;
    this->After(PlaceTime(c, fake_), [this, skipped] {
      this->UnlockInput();
      // A caller's bare lock (a preview's) was handed to the placing.
      FreeHanded();
      this->EndMove();
      Placed();
      WinTest(skipped);
    }, true);
  }

  bool Steppable() const { return Ready() && this->phase() == MmgPhase::Idle; }
  bool Ready() const {
    CommonImpl* impl = CommonImpl::Get();
    return setup_.needs.events.empty() || (impl && impl->CheckRequirements(setup_.needs));
  }
  void StartWin(bool skipped) {
    skipped_ = skipped;
    this->Win();
  }

  static constexpr const char* kScriptStep = "script";
  ChooseLoadSetup setup_;
  bool built_ = false;
  bool skipped_ = false;
  bool fake_ = false;
  int step_ = 0;
  int played_ = 0;  // the last scripted move that played (a board ahead)
  Choice placing_ = Choice::Place;
};

}  // namespace game
