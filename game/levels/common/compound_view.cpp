/*
 * Builds the step rows and callbacks for dropping the companion into a view, along with small
 * hints, remarks and idle reactions. CompanionUse ties the main parts together: its use row has
 * CompanionVideo as prelude and HideCompanionUntil as after_logic. Control passes through
 * callbacks, from the jump to the video, then to the step's `go`, with `follow` starting the
 * pick-up.
 */
#include "game/levels/common/compound_view.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"

namespace game::cview {

std::function<void(std::function<void()>)> CompanionVideo(const std::string& video, const std::string& fade_from,
                                                          const std::string& root, const std::string& sound,
                                                          SoundWith when) {
  return [video, fade_from, root, sound, when](std::function<void()> go) {
    auto sfx = [sound] {
      if (!sound.empty()) eng::CallIf("common_impl", "SoundSfx", {sound});
    };
    auto play = [video, fade_from, root, go, sfx, when]() {
      eng::Obj v(video);
      if (!v.exists()) {
        eng::Log("Error: compound view: no video " + video);
        // The step goes on even without its video, so a missing object can't leave it hanging.
        go();
        return;
      }
      // Made transparent before it is attached, so that it doesn't flash up before the cross-fade.
      v.alpha(0);
      v.attach(eng::O(root));
      ld().Anim.SwitchByAlpha(fade_from, video, 0.5);
      v.video_play(go);
      if (when == SoundWith::Video) sfx();
    };
    if (when == SoundWith::Jump) sfx();
    // Without the companion's widget there is no jump to wait for.
    if (eng::Has("interface", "HelperJump"))
      eng::Call("interface", "HelperJump", {eng::Value(play)});
    else
      play();
  };
}

void HideCompanion() { eng::CallIf("int_helper", "HelperSetVisible", {0}); }

// Event names come from the row: view "box" and character "cat" give "use_helper_box" and
// "get_cat". The pick-up needs the use event, and `follow` starts it after deleting the video.
std::vector<kit::Step> CompanionUse(const std::string& owner, const CompanionRow& row) {
  const std::string pick = "get_" + row.character, use = "use_helper_" + row.view, video = row.video;
  kit::Looks looks = row.looks;
  looks.push_back(kit::Delete(video));
  kit::Step companion{.event = use,
                      .form = kit::Form::Use,
                      .item = kHelperDrag,
                      .zone = "gfx_" + row.view + "_helper_" + row.view + "_zone",
                      .sound = kit::kSilent,
                      .looks = std::move(looks),
                      .opens = {kit::On("spr_" + row.view + "_" + row.character)},
                      .inv = [] {},
                      .after_logic = HideCompanionUntil(row.back),
                      .prelude = CompanionVideo(video, row.fade_from, "inv_complex_" + row.view, "aud_" + use, row.sound),
                      .follow =
                          [owner, video, pick] {
                            kit::Del(video);
                            kit::RoomKit::GetIn(owner, pick);
                          }};
  return kit::Moved(
      {std::move(companion), kit::PickUp(pick, "inv_" + row.character, row.view, {.needs = {use}})});
}

std::function<void()> HideCompanionUntil(const std::string& back) {
  return [back] {
    if (kit::Due({}, Requirements(back))) HideCompanion();
  };
}

std::function<void()> HintAt(const std::string& obj) {
  return [obj] { eng::CallIf("common_impl", "HintShowAnm", {obj, true}); };
}

void IdleAnim(const std::string& obj, const std::string& seq, const std::string& sound, const std::string& remark) {
  SharedLock lock = TakeShared();
  if (!sound.empty()) eng::CallIf("common_impl", "SoundSfx", {sound});
  // The reaction changes nothing: the part shows again what it showed, as a
  // reload would.
  const eng::Obj o(obj);
  // Sequence and frame are read before AnimPlay replaces them. An object that doesn't exist leaves
  // `was` empty, and nothing is restored.
  const std::string was = o.exists() ? o.seq() : "";
  const int at = o.exists() ? o.frame() : 0;
  // The callback holds the shared lock and releases it only after the old frame is back; the
  // remark comes after the release.
  ld().AnimPlay(obj, seq, [obj, was, at, remark, lock] {
    if (!was.empty() && eng::Exists(obj)) eng::O(obj).set_frame(was, at);
    lock->Release();
    if (!remark.empty()) ld().ShowBbt(remark);
  });
}

void RemarkWhenAll(const std::vector<std::string>& events, const std::string& remark) {
  if (ld().CheckRequirements(Requirements(events))) ld().ShowBbt(remark);
}

}  // namespace game::cview
