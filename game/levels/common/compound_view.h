// What the compound items of both chapters share: the view's table, the
// companion dropped into a view, custom hints and small reactions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/levels/common/room_kit.h"

namespace game::cview {

// The object the companion is dragged by.
inline constexpr const char* kHelperDrag = "obj_helper_cursor_drag";
// The companion dropped into a view: it jumps, then the view's video takes
// the place of `fade_from` over 0.5 s and plays; the step goes on at its end.
// The step's sound starts with the jump or with the video.
enum class SoundWith { Jump, Video };
std::function<void(std::function<void()>)> CompanionVideo(const std::string& video, const std::string& fade_from,
                                                          const std::string& root, const std::string& sound,
                                                          SoundWith when);
void HideCompanion();
// The companion dropped into `view`: its `video` takes the place of
// `fade_from`, `character` appears and is picked up at once; it stays
// hidden until `back`. Gives the use and the pick-up rows.
struct CompanionRow {
  std::string view, character, video, fade_from;
  kit::Looks looks;  // besides the video's removal
  SoundWith sound;
  std::string back;
};
// `owner`: the unit whose kit holds the rows, found when the pick-up runs.
std::vector<kit::Step> CompanionUse(const std::string& owner, const CompanionRow& row);
// Hides the companion unless `back` is done, the step that brings it back:
// the replay of a level load runs this and `back` in either order.
std::function<void()> HideCompanionUntil(const std::string& back);

// A custom hint that points at an object inside the shown view.
std::function<void()> HintAt(const std::string& obj);

// Lock, play a sequence with a sound, show the part as it was, unlock, then
// the remark (when given).
void IdleAnim(const std::string& obj, const std::string& seq, const std::string& sound, const std::string& remark);

// Shows the remark when every event of the list is done.
void RemarkWhenAll(const std::vector<std::string>& events, const std::string& remark);

}  // namespace game::cview
