/*
 * Runs a search scene whose own saved state is a single number, the count of finds so far. OnFind
 * raises it, and the find that brings it to kCoverAt starts OpenCover, which makes the last find
 * clickable and adds it to the item panel. RestoreLook rebuilds the scene on either side of that
 * point from the number alone. Beside this, the mouse is set playing in Opened and its sound
 * repeats on a timer until Leaving.
 */
#include "game/levels/level/ho_floormosaic/ho_floormosaic.h"

#include "engine/api.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Json;

constexpr const char* kCover = "anm_floormosaic_anm_open_cover_victory";
constexpr const char* kMouse = "anm_floormosaic_anm_mouse_static";
constexpr const char* kMouseTimer = "tmr_sound_crutch";
constexpr const char* kMouseSound = "aud_mouse_floormosaic";
constexpr const char* kLast = "mmm";
constexpr int kCoverAt = 12;

class Floormosaic : public ho::Frame {
 public:
  Floormosaic() : ho::Frame(*ho::SceneRow("floormosaic")) {}

 protected:
  void Before(ho::Stage s) override {
    // Holds the mouse at frame 0 until Opened starts its animation.
    if (s == ho::Stage::SetUp && eng::Exists(kMouse)) eng::O(kMouse).set_frame("mouse_static", 0);
  }

  Json BeginState() override { return 0; }
  bool StateOk(const Json& s) override { return ho::WholeIn(s, 0, 13); }

  void RestoreLook() override {
    if (Finds() >= kCoverAt) {
      if (eng::Exists(kCover)) eng::O(kCover).set_frame("open_cover_victory", 999);
      SetInput(Obj(kLast), true);
    } else {
      // Parked, not deleted: the countdown still counts it.
      intf().itempanel.DeleteObject({"itm_floormosaic_mmm"});
      SetInput(Obj(kLast), false);
    }
  }

  void OnFind(const std::string& key) override {
    // The count before this find. At 11 an ordinary find is reported at once, 12 is saved and the
    // cover opens; at 12 the find fades out before it is reported, and the count becomes 13.
    const int finds = Finds();
    // The last find waits under the cover.
    if (key == kLast && finds < kCoverAt) return;
    const std::string obj = Obj(key);
    if (finds == kCoverAt) {
      SharedLock lock = TakeShared();
      ld().FxBlickAnmObj(obj, true);
      if (eng::Exists(obj))
        eng::O(obj).animate("alpha", {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}}, [this, key, obj, lock] {
          lock->Release();
          if (eng::Exists(obj)) eng::O(obj).visible(false).active(false);
          ReportItem(key, obj);
        });
    } else {
      ReportItem(key, obj);
    }
    DeleteIf(obj + "_sh");
    SetFinds(finds + 1);
    if (finds + 1 == kCoverAt) OpenCover();
  }

  void Opened() override {
    if (eng::Exists(kMouse)) eng::O(kMouse).play("mouse_static");
    MouseSound(6.5);
  }

  void Leaving() override {
    DeleteIf(kMouseTimer);
    SoundSfxStop(kMouseSound);
  }

 private:
  int Finds() {
    const Json* s = State();
    // A missing state, or one that is no whole number from 0 to 13, counts as no finds.
    return s ? int(Whole(*s, 0, 13).value_or(0)) : 0;
  }
  void SetFinds(int n) {
    if (Json* s = State()) *s = n;
  }
  static void SetInput(const std::string& obj, bool on) {
    if (eng::Exists(obj)) eng::O(obj).input(on);
  }

  void MouseSound(double after) {
    // Each run starts the next under the same timer name, so deleting that one timer in Leaving
    // ends the chain. The first wait is 6.5, the later ones 40.03.
    ld().StartTimer(kMouseTimer, after, [this] {
      SoundSfx(kMouseSound);
      MouseSound(40.03);
    });
  }

  void OpenCover() {
    SharedLock lock = TakeShared();
    kit::Sfx("aud_opn_ho_floormosaic_clk");
    ld().AnimPlay(kCover, "open_cover_victory", [this, lock] {
      SetInput(Obj(kLast), true);
      intf().itempanel.AddObject({kLast});
      const std::string slot = "sub_int_itempanel_floormosaic_mmm";
      // With no slot on the panel there is no fade to wait for, so the lock is released here;
      // otherwise the end of the alpha animation releases it.
      if (!eng::Exists(slot)) {
        lock->Release();
        return;
      }
      eng::O(slot).animate("scale", {{0, 0, {0.5, 0.5}}, {0.5, 0, {1, 1}}});
      eng::O(slot).animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}}, [lock] { lock->Release(); });
    });
  }
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoFloormosaic() { return std::make_unique<Floormosaic>(); }

}  // namespace game
