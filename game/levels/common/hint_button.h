// The answer to a click on the hint button: the hidden-object hint, or one
// progress event shown as the action itself, the way to it, or the jump
// dialog to its room. Only a hint at the action spends the charge.
#pragma once

#include <optional>
#include <string>

namespace game {

class CommonImpl;
struct HintRecord;

class HintButton {
 public:
  explicit HintButton(CommonImpl& impl) : impl_(impl) {}

  void Reset() { filter_ = false; }
  void ButtonHint_Click(bool hint_state);
  // Set for 1 s after an accepted click.
  bool filtering() const { return filter_; }

 private:
  std::optional<std::string> Choose(HintRecord& record);
  bool Takeable(const std::string& event, HintRecord& record);
  bool RoomEntryRecord(const std::string& event, HintRecord& record);
  void Show(const std::string& event, const HintRecord& record, const std::string& shown);
  void CheckRoomState(const HintRecord& record, const std::string& shown);
  void CheckHintType(const HintRecord& record, bool deploy);
  void HiddenObjectHint(const std::string& shown);
  bool Pointer(const std::string& target, bool deploy);

  CommonImpl& impl_;
  bool filter_ = false;
};

}  // namespace game
