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
  rm.steps.push_back(ClickOn(kFirst, "fountext",
                             {.sound = kSilent, .opens = {On("gfx_fountext_fireamuletext_fountext_zone")}}));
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
  video_started_ = video_ended_ = false;
  Def(kFirst, [this](const Args&) -> Value { return FirstVideo(), Value(); });
  kit_.Clear();
  kit_.Install(RoomRows);
}

// By hand, not IntroFrame: a level start after it keeps the faded video in the scene, which the frame's replay deletes.
// Until its end step has run, every entry frames the fairy's video, the HUD
// away.
void RmFountext::PreOpen() {
  SoundEnv("aud_magic2_env");
  video_started_ = video_ended_ = false;
  if (Done(kFirst)) return;
  intf().DialogVideoShow(
              {"", 1, Value(std::function<void()>([this] { FirstVideoEnd(); })), 1});
  Attach(kVideo, kRoom);
  SetAlpha(kVideo, 1);
  CutSceneWidgets(false);
}

// The opening remark waits for the video's end.
void RmFountext::Open() {
  kit_.Enter(kOpn, kRoom, false);
  if (!Done(kFirst)) FirstVideo();
  if (Done(kFirst)) SoundTheme(kMusic, true);
}

void RmFountext::Close() { SoundTheme(0); }

void RmFountext::FirstVideo() {
  if (Done(kFirst) || video_started_) return;
  video_started_ = true;
  cmn().CallEventHandler(std::string(kFirst) + "_beg");
  // The frame blocks the clicks itself.
  Lock(0);
  if (!eng::Exists(kVideo)) {
    Later([this] { FirstVideoEnd(); });
    return;
  }
  eng::O(kVideo).animate(eng::ch::kAngle, {{0, 0, {0}}}, eng::Handler([this] {
    if (video_ended_ || !eng::Exists(kVideo)) return;
    eng::O(kVideo).video_play([this] { FirstVideoEnd(); });
    SoundVoice("aud_source_voc");
    SoundVid("aud_source");
  }));
}

// The video's end or the frame's skip, once per entry: a video end that
// comes during the fade after a skip shows no second remark.
void RmFountext::FirstVideoEnd() {
  if (video_ended_ || Done(kFirst)) return;
  video_ended_ = true;
  cmn().SetEventDone(kFirst);
  cmn().CallEventHandler(std::string(kFirst) + "_end");
  intf().DialogVideoHide();
  Fade(kVideo, 1, 0, 0.5, [] {
    Del(kVideo);
    CutSceneWidgets(true);
    ld().ShowBbtOpn(kRoom);
  });
  SoundTheme(kMusic, true);
}

}  // namespace game
