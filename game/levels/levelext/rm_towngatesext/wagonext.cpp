#include "game/levels/levelext/rm_towngatesext/wagonext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_towngatesext";
constexpr const char* kWin = "win_wagonext";
constexpr const char* kGate = "gzz_towngatesext_wagonext";
constexpr const char* kRoot = "obj_wagonext_win_wagonext_root";
constexpr const char* kPanel = "spr_wagonext_win_wagonext_taskpanel";
constexpr const char* kPick = "spr_wagonext_pickext";
constexpr const char* kBox = "anm_wagonext_anm_box";

TowngatesWagon* Wagon() {
  auto* r = Unit<RmTowngatesext>(kRoom);
  return r ? r->wagon_zoom() : nullptr;
}

// The figurine's own animation, then the box opens with the second one.
Step Figurine(const std::string& event, const std::string& item, const std::string& anim, const std::string& seq,
              const std::string& other) {
  const Requirements both(std::vector<std::string>{"use_foxext", "use_dryadext"});
  Step s = UseOn(
      event, item, "wagonext",
      {.anim = anim,
       .seq = seq,
       .sound = "aud_" + event,
       .looks = {Held(anim, seq)},
       .opens = {On("spr_wagonext_codeext"), On("spr_wagonext_clayext"), On("spr_wagonext_gryphonpicext")}});
  s.needs = both;
  s.joint = {Held(kBox, "open_cover")};
  s.prelude = [anim](std::function<void()> go) {
    if (eng::Exists(anim)) eng::O(anim).z(6.1);
    go();
  };
  s.then = {{kBox, "open_cover", "aud_opn_wagonchestext", Requirements(other), {}, {}, 0}};
  s.follow = [anim] {
    if (eng::Exists(anim)) eng::O(anim).z(6);
  };
  return s;
}

}  // namespace

TowngatesWagon::TowngatesWagon(eng::Module& room, kit::RoomKit& kit) : room_(room), kit_(kit) {
  row_.name = "wagonext";
  row_.event = kWin;
  row_.place = "wagonext";
  row_.owner = kRoom;
  row_.keys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh"};
  row_.panel = kPanel;
  row_.reward = kPick;
  row_.reward_zone = "gfx_wagonext_pickext";
  row_.covers = {{"ddd", "anm_wagonext_anm_click_wallpaper", "click_wallpaper", "click_wallpaper_end", "aud_tear_paper2"}};
  row_.miniature = "spr_towngatesext_";
  row_.win_unfound = true;
  row_.win = [this](MiniHo& g) { Win(g); };
  room_.Def(kWin, [this](const Args&) -> Value { return Reward(), Value(); });
}

Table TowngatesWagon::Rows() {
  Table t = ZoomInTable(kRoom, "zz_wagonext", kGate);
  {
    Step s = PickUp("get_heartext1", "inv_heartext", "wagonext",
                    {.looks = {Delete("spr_wagonext_chain_sh"), Delete("spr_wagonext_heartext1_sh"),
                               Delete("spr_wagonext_chain"), Delete("spr_towngatesext_amulet")},
                     .opens = {On("gfx_wagonext_handleext_zone")}});
    Collected(s, "ProcessGetHeartextAll");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_handleext", "inv_handleext", "wagonext",
                   {.anim = "anm_wagonext_anm_door",
                    .seq = "use_handle",
                    .sound = "aud_use_handleext",
                    .looks = {Input(kRoot, true), Held("anm_wagonext_anm_door", "use_handle"),
                              Delete("spr_towngatesext_door"), Show("spr_towngatesext_door_open")},
                    .opens = {On("gfx_wagonext_win_wagonext_zone")}});
    // The game starts with the door: an empty board saved at once.
    s.prelude = [](std::function<void()> go) {
      // Without its room the step still goes on: no lock may stay.
      if (TowngatesWagon* w = Wagon()) {
        if (!w->game_) w->Load(true);
        w->game_->state = {};
        w->game_->Save();
      }
      go();
    };
    // The game starts under the lock, which its panel's fade lifts.
    s.follow = [] {
      SharedLock lock = TakeShared();
      if (TowngatesWagon* w = Wagon(); w && w->game_) w->game_->PanelShow([lock] { lock->Release(); }, 0.5);
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = WinOf(kWin, "wagonext",
                   {.looks = {Off(kPanel)},
                    .opens = {On(kPick), On("gfx_wagonext_foxext_zone"), On("gfx_wagonext_dryadext_zone")}});
    s.after_end = [] {
      if (eng::Exists(kRoot)) eng::O(kRoot).active(false).input(false);
    };
    s.customhint = [] {
      if (TowngatesWagon* w = Wagon()) w->Hint();
    };
    // The pick shows in the dialog: it is marked with the win, and flies in as it closes.
    s.also_done = {"get_pickext"};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_pickext", "inv_pickext", "wagonext"));
  t.steps.push_back(Figurine("use_foxext", "inv_foxext", "anm_wagonext_anm_box_dog", "use_figurine_dog", "use_dryadext"));
  t.steps.push_back(
      Figurine("use_dryadext", "inv_dryadext", "anm_wagonext_anm_box_girl", "use_figurine_girl", "use_foxext"));
  Either(t.steps, {"use_foxext", "use_dryadext"});
  for (const char* item : {"codeext", "clayext", "gryphonpicext"})
    t.steps.push_back(PickUp(std::string("get_") + item, std::string("inv_") + item, "wagonext",
                             {.looks = {Delete(std::string("spr_wagonext_") + item + "_sh")}}));
  return t;
}

void TowngatesWagon::Load(bool room) {
  if (!game_) {
    game_ = std::make_unique<MiniHo>(row_);
    game_->Load();
    game_->Restore();
  }
  if (!room && Done("use_handleext") && !Done(kWin)) game_->PanelShow({});
}

void TowngatesWagon::PanelHideFast() {
  if (game_) game_->PanelHideFast();
}

// The hint reads the record, where the winning key stays unfound: one of
// the finds left, each as likely.
void TowngatesWagon::Hint() const {
  const eng::Json* find = FindObject(ProgressState("ext", kWin), {"find"});
  std::vector<std::string> left;
  for (const std::string& k : row_.keys)
    if (!Flag(find, k)) left.push_back(k);
  if (left.empty()) return;
  const std::string key = left[size_t(eng::E().random().Int(1, int(left.size())) - 1)];
  ld().HintShowAnm({"spr_wagonext_" + key});
}

// The win marks both events before the dialog, and the dialog's close gives
// the pick: the winning key is kept unfound so that no record leaves the
// game without a find.
void TowngatesWagon::Win(MiniHo& g) {
  if (!kit_.Claim(kWin)) return;
  kit_.Hold(kWin);
  const std::string latest = g.latest();
  g.state.find[latest] = false;
  g.Save();
  After(0.3, [this, latest] {
    kit_.MarkNow(kWin);
    After(0.6, [this, latest] {
      CommonImpl* impl = CommonImpl::Get();
      CloseZoom();
      Del("fx_item_name_collectblick_spr_wagonext_" + latest);
      Del("gfx_wagonext_pickext");
      const bool dialog = intf().dialog_ho.Show.Has();
      if (impl) impl->DialogHo_Hide_Custom = [] { eng::CallIf(kRoom, kWin); };
      if (dialog) intf().dialog_ho.Show.Traced({kPick});
      // The dialog takes the input over; its close ends the win.
      kit_.FreeLock(kWin);
      if (!dialog) {
        // Without the dialog nothing would close it: the reward comes at once.
        eng::Log(std::string(kRoom) + ": no scene-won dialog; the pick comes at once");
        if (impl) impl->DialogHo_Hide_Custom = nullptr;
        eng::CallIf(kRoom, kWin);
      }
    });
  });
}

// The dialog's close: the game ends, the pick flies in and the wagon opens
// again from its gate on the box's zones.
void TowngatesWagon::Reward() {
  if (!game_ || game_->phase() != MmgPhase::Winning || !kit_.Ending(kWin)) return;
  kit_.Beg(kWin, true);
  kit_.Hold(kWin);
  ld().AnimPlay("", "", [this] {
    kit_.Finish(kWin);
    // Its event is marked with the win: only the flight is left.
    if (eng::Exists("inv_pickext") && eng::O("inv_pickext").parent().name() == "levelext_inv_hub")
      cmn().CallEventHandler("get_pickext");
    if (game_) game_->WinEnded();
    if (CommonImpl* impl = CommonImpl::Get(); impl && eng::Exists(kGate))
      impl->Gate_MDown(kGate, eng::O(kGate).world());
  });
}

}  // namespace game
