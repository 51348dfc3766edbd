#include "game/levels/levelext/rm_fountext/rm_fountext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_fountext";
constexpr const char* kOpn = "opn_fountext";
constexpr const char* kFirst = "clk_firstenterfountext";
constexpr const char* kVideo = "vid_fountext_vid_fairy";
constexpr const char* kDuelGate = "gmg_fountext_duelext";
constexpr const char* kMusic = "aud_duelext_mus";

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // The fairy's video: the dialog is there as the room fades in, the
    // entry was marked at the Open, and the input stays free through the
    // fade; the scene keeps the video after a later level start.
    Step s = ClickOn(kFirst, "fountext",
                     {.sound = "aud_source", .opens = {On("gfx_fountext_fireamuletext_fountext_zone")}});
    s.intro = {.video = kVideo, .voice = "aud_source_voc", .fade = 0.5, .marks_first = true, .marks = {kFirst},
               .free_fade = true, .late_hud = true, .early = true, .skip_delay = 1, .kept = true};
    // The duel's music without waiting for the fade; a replay runs this
    // only as the room is entered, as the Open would.
    s.after_end = [] { SoundTheme(kMusic, true); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_fireamuletext_fountext", "inv_fireamuletext", "fountext",
                   {.sound = kSilent, .opens = {On(kDuelGate)}});
    // No animation: the amulet leads straight into the duel.
    s.unlock = [] {
      FreeHanded();
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kDuelGate);
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

}  // namespace

RmFountext::RmFountext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }, {}, [this] { Close(); }});
}

RmFountext::~RmFountext() = default;

void RmFountext::Init() {
  kit_.Clear();
  kit_.Install(RoomRows);
}

// Until its end step has run, every entry frames the fairy's video, the HUD
// away.
void RmFountext::PreOpen() {
  SoundEnv("aud_magic2_env");
  if (Done(kFirst)) return;
  kit_.IntroReady(kFirst);
  CutSceneWidgets(false);
}

// The opening remark waits for the video's end.
void RmFountext::Open() {
  kit_.Enter(kOpn, kRoom, false);
  if (!Done(kFirst)) kit_.Intro(kFirst);
  if (Done(kFirst)) SoundTheme(kMusic, true);
}

void RmFountext::Close() { SoundTheme(0); }

}  // namespace game
