#include "game/levels/common/mg_frame.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace mg {
bool There(const std::string& obj) { return eng::Exists(obj); }
void Keys(const std::string& obj, int channel, eng::KeyList keys, std::function<void()> end, eng::AnimOptions opt) {
  if (!There(obj)) {
    if (end) end();
    return;
  }
  eng::O(obj).animate(channel, std::move(keys), end ? eng::Handler(std::move(end)) : eng::Handler(), opt);
}
void Alpha(const std::string& obj, double a) {
  if (There(obj)) eng::O(obj).alpha(a);
}
void Input(const std::string& obj, bool on) {
  if (There(obj)) eng::O(obj).input(on);
}
}  // namespace mg

namespace {

using eng::Args;
using eng::Value;

}  // namespace

MgFrame::MgFrame(MgRow row, MmgCore& game)
    : eng::Module("mg_" + row.name), row_(std::move(row)), game_(game), kit_(*this) {
  Def("Init", [this](const Args&) -> Value { return OnInit(), Value(); });
  Def("PreOpen", [this](const Args&) -> Value { return OnPreOpen(), Value(); });
  Def("Open", [this](const Args&) -> Value { return OnOpen(), Value(); });
  Def("PreClose", [this](const Args&) -> Value { return PreCloseDeparture(), Value(); });
  Def("Close", [this](const Args&) -> Value { return OnClose(), Value(); });
  Def("Reset", [this](const Args&) -> Value { return game_.Reset(), Value(); });
  Def("Skip", [this](const Args&) -> Value { return game_.Skip(), Value(); });
}

bool MgFrame::Won() const { return ld().CheckRequirements(Requirements(win_event())); }

void MgFrame::OnInit() {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) {
    eng::Log("Error: " + module() + ".Init without common_impl");
    return;
  }
  type_ = CurrentProgress();
  const std::string gate = "gmg_" + ShortName(row_.parent) + "_" + row_.name;
  HintRecord win;
  win.type = "win";
  win.use_place = module();
  win.room = row_.parent;
  win.zz = module();
  win.zz_gate = gate;
  impl->hint[win_event()] = std::move(win);

  const std::string ev = win_event();
  cmn().AddSubscriber(ev, [this] { if (Won()) WonLook(); }, module());
  cmn().AddSubscriber(ev, [this] { if (Won()) WonLogic(); }, kInstant);

  kit::Table t;
  t.place = kit::Place::Room;
  t.module = module();
  t.room = row_.parent;
  t.zz = module();
  t.zz_gate = gate;
  t.bound = module();
  t.prize = row_.prize;
  // The replay lists none of the follow-up events and leaves the game before
  // them: their steps, which wait on the parent room's objects and the
  // story's order, are the story level's only.
  if (type_ != "scr") t.steps = row_.followups;
  // What the win's end step gives or runs is done with the win.
  for (const kit::Step& s : t.steps)
    if (row_.win_gives || s.event == row_.chained) t.given.push_back(s.event);
  for (size_t i = 0; i < t.steps.size(); ++i) {
    // The return comes first: what a game adds (a remark) meets the parent
    // room. The row's own step is read, which the game keeps unchanged for
    // as long as its kit's handlers.
    t.steps[i].follow = [this, i] {
      const kit::Step& own = row_.followups[i];
      ReturnIfComplete(own.event);
      if (own.follow) own.follow();
    };
  }
  kit_.Clear();
  kit_.Install(std::move(t));
  Registered();
}

void MgFrame::OnPreOpen() {
  if (!loaded_ || row_.type_each_open) type_ = CurrentProgress();
  SoundEnv(row_.ambience);
  if (!loaded_) {
    loaded_ = true;
    Load();
  }
  Shown();
}

void MgFrame::OnOpen() {
  if (!Won()) {
    if (row_.theme.empty()) SoundMgTheme(true);
    cmn().MiniGameShow({row_.name});
    if (!row_.theme.empty()) SoundTheme(row_.theme, 1);
  } else if (!row_.chained.empty() && type_ != "scr" && !kit::Done(row_.chained)) {
    // A quit between the win and the step it calls left that step undone.
    eng::Call(module(), row_.chained);
  }
  Opened();
}

void MgFrame::OnClose() {
  if (!row_.theme.empty()) SoundTheme(0);
  if (!Won()) {
    if (row_.theme.empty()) SoundMgTheme(false);
    cmn().MiniGameHide({row_.name});
  }
  Closed();
}

void MgFrame::WinStep() {
  // The win takes the input over from the move that won.
  win_lock_ = HeldLock::Take();
  game_.UnlockInput();
  WinHide();
  if (row_.theme.empty())
    SoundMgTheme(false);
  else
    SoundTheme(0);
  WinAnimation([this] { WinEnd(); });
}

void MgFrame::WinHide() { kit::WinButtons(row_.name, false); }

void MgFrame::WinEnd() {
  win_lock_.Release();
  if (row_.late_done) return LateWinEnd();
  game_.WinEnded();
  if (row_.chain == MgChain::AfterUnlock && type_ != "scr") eng::Call(module(), row_.chained);
  cmn().SetEventDone(win_event());
  cmn().CallEventHandler(win_event());
  // The replay lists no follow-up event: its return comes before them all.
  if (type_ == "scr" && eng::Has(kReplayHub, "ResetMgGame")) {
    eng::Call(kReplayHub, "ResetMgGame");
    return;
  }
  if (ld().ZzCompleteCheck(win_event())) cmn().GotoRoom(row_.next.empty() ? row_.parent : row_.next);
  if (row_.chain == MgChain::AfterReturnCheck) eng::Call(module(), row_.chained);
  eng::CallIf("interface_impl", "ShowMgAchievements");
  if (row_.chain == MgChain::AfterAchievements) eng::Call(module(), row_.chained);
}

// The handlers run before the event is done, which the game marks itself
// when its finale ends.
void MgFrame::LateWinEnd() {
  cmn().CallEventHandler(win_event());
  if (type_ == "scr" && eng::Has(kReplayHub, "ResetMgGame")) {
    cmn().SetEventDone(win_event());
    game_.WinEnded();
    eng::Call(kReplayHub, "ResetMgGame");
    return;
  }
  eng::CallIf("interface_impl", "ShowMgAchievements");
  if (row_.chain == MgChain::AfterAchievements) eng::Call(module(), row_.chained);
}

void MgFrame::PageInput(bool page_shows) {
  const std::string gate = "grm_" + row_.name + "_" + ShortName(row_.parent);
  if (eng::Exists(gate)) eng::O(gate).input(!page_shows);
}

void MgFrame::ReturnIfComplete(const std::string& event) {
  if (ld().ZzCompleteCheck(event)) cmn().GotoRoom(row_.parent);
}

void MgFrame::model_callback(const std::string& barrier, int count, std::function<void()> done) {
  auto it = barriers_.find(barrier);
  if (it == barriers_.end()) it = barriers_.emplace(barrier, count).first;
  if (--it->second > 0) return;
  barriers_.erase(it);
  if (done) done();
}

}  // namespace game
