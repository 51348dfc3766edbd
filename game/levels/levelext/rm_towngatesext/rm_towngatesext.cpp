#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_towngatesext";
constexpr const char* kOpn = "opn_towngatesext";
constexpr const char* kEagle = "vid_towngatesext_vid_eagle_fly_84";
constexpr const char* kCap = "anm_loopholeext_anm_cap";
constexpr const char* kSketch = "spr_loopholeext_sketchext2";

bool Done(const std::string& ev) { return cmn().IsEventDone(ev); }

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  Step opn = FirstEntry(kRoom);
  opn.looks = {Delete(kEagle)};
  opn.opens = {On("gzz_towngatesext_wagonext"), On("gzz_towngatesext_archext"), On("gzz_towngatesext_warriorext"),
               On("gzz_towngatesext_loopholeext")};
  rm.steps.push_back(opn);
  return rm;
}

Table ArchRows() {
  Table arch = ZoomInTable(kRoom, "zz_archext", "gzz_towngatesext_archext");
  {
    Step s = PickUp("get_bagext", "inv_bagext", "archext", {Delete("spr_towngatesext_bagext")},
                    {On("gfx_archext_pickext_zone")});
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_bagext", "spr_archext_bagext"); };
    arch.steps.push_back(s);
  }
  arch.steps.push_back(UseOn("use_pickext", "inv_pickext", "archext", "anm_archext_anm_archext", "use_pick",
                             "aud_use_pickext",
                             {Held("anm_archext_anm_archext", "use_pick"), Delete("spr_towngatesext_arch"),
                              Show("spr_towngatesext_arch_1"), Show("spr_towngatesext_arch_2")},
                             {Exit("grm_towngatesext_squareext")}));
  return arch;
}

Table LoopholeRows() {
  Table lh = ZoomInTable(kRoom, "zz_loopholeext", "gzz_towngatesext_loopholeext");
  lh.steps.push_back(PickUp("get_handleext", "inv_handleext", "loopholeext",
                            {Delete("spr_loopholeext_handleext_sh"), Delete("spr_towngatesext_handl")},
                            {On("gfx_loopholeext_awlext_zone")}));
  {
    Step s = UseOn("use_spindleext", "inv_spindleext", "loopholeext", "anm_loopholeext_anm_loophole", "use_webext",
                   "aud_use_spindleext",
                   {Z(kCap, 6), Delete("anm_loopholeext_anm_loophole"), Delete("spr_towngatesext_web"),
                    Appear("gfx_loopholeext_spoonext")},
                   {On("spr_loopholeext_webext"), On("spr_loopholeext_gumext"), On("spr_loopholeext_spoonext")});
    // The web comes down with the spindle: it flies in without a click.
    s.follow = [] { eng::CallIf(kRoom, "get_webext"); };
    lh.steps.push_back(s);
  }
  lh.steps.push_back(PickUp("get_webext", "inv_webext", "loopholeext"));
  lh.steps.push_back(PickUp("get_gumext", "inv_gumext", "loopholeext",
                            {Delete("spr_loopholeext_gumext_sh"), Delete("spr_loopholeext_gumext_tr"),
                             Delete("spr_towngatesext_gumext")}));
  lh.steps.push_back(PickUp("get_spoonext", "inv_spoonext", "loopholeext",
                            {Delete("spr_loopholeext_spoonext_tr"), Delete("spr_loopholeext_spoonext_sh"),
                             Delete("spr_towngatesext_spoonext")}));
  // The sketch shows with the cap open but lies under the stone.
  lh.steps.push_back(UseOn("use_awlext", "inv_awlext", "loopholeext", kCap, "use_awl", "aud_use_awlext",
                           {Held(kCap, "use_awl"), Delete("spr_towngatesext_cap"), Show("spr_towngatesext_cap_open"),
                            Show("spr_towngatesext_sketchext2"), Show("spr_towngatesext_sparklingstoneext")},
                           {Appear(kSketch), Input(kSketch, false), On("spr_loopholeext_sparklingstoneext")}));
  lh.steps.push_back(PickUp("get_sparklingstoneext", "inv_sparklingstoneext", "loopholeext",
                            {Delete("spr_loopholeext_sparklingstoneext_sh"),
                             Delete("spr_towngatesext_sparklingstoneext")},
                            {Input(kSketch, true)}));
  {
    Step s = PickUp("get_sketchext2", "inv_sketchext", "loopholeext",
                    {Delete("spr_loopholeext_sketchext2_sh"), Delete("spr_towngatesext_sketchext2")});
    s.flight_end = Value([] { eng::CallIf("level_inv", "ProcessGetSketchextAll", {"get_sketchext2"}); });
    lh.steps.push_back(s);
  }
  return lh;
}

}  // namespace

RmTowngatesext::RmTowngatesext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmTowngatesext::~RmTowngatesext() = default;

void RmTowngatesext::Init() {
  eagle_ = false;
  InitZz();
  kit_.Clear();
  kit_.Install(RoomRows());
  ld().Anim.ReTag("anm_wagonext_anm_box");
  kit_.Install(ArchRows());
  ld().Anim.ReTag("anm_warriorext_anm_heart");
  ld().Anim.ReTag("anm_warriorext_anm_cover");
  ld().Anim.ReTag(kCap);
  kit_.Install(LoopholeRows());
  kit_.DefButtons({});
}

void RmTowngatesext::InitZz() {
  Subroom* sub = Subroom::Get();
  if (!sub) return;
  auto none = [](const Args&) -> Value { return {}; };
  for (const char* zz : {"zz_loopholeext", "zz_warriorext", "zz_archext", "zz_wagonext"}) {
    SubroomTable* t = sub->Define(zz);
    for (const char* op : {"PreOpen", "Open", "PreClose", "Close"}) t->Def(op, none);
  }
}

void RmTowngatesext::PreOpen() { SoundEnv("aud_towngatesext_env"); }

// The first entry departs from the usual one: the eagle's flight plays
// first, under the lock, and a remark of the companion follows it in place
// of the room's own.
void RmTowngatesext::Open() {
  if (Done(kOpn) || eagle_) return;
  eagle_ = true;
  Lock(1);
  Later([this] {
    if (eng::Exists(kEagle))
      eng::O(kEagle).video_play([this] { EagleEnd(); });
    else
      Later([this] { EagleEnd(); });
    Sfx("aud_eagle_fly");
  });
}

void RmTowngatesext::EagleEnd() {
  if (!eagle_ || Done(kOpn)) return;
  eagle_ = false;
  kit_.Enter(kOpn, kRoom, false);
  Lock(0);
  ld().ShowBbt("str_condorflyawayext_1", "rizzalion", "aud_eagle_fly_voc");
}

}  // namespace game
