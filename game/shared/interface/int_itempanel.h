// The picture strip of a picture-list hidden-object scene: a window of S
// slots that pages with its arrows, pictures dragged out onto the scene,
// and the hint of a findable picture. The look does every motion.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/shared/interface/widget.h"

namespace game {

// One picture of a scene's list and the scene objects its hint looks at.
struct HoItemRecord {
  enum class HintForm { Name, Pair, Steps };
  std::string name;
  HintForm form = HintForm::Name;
  // Name: one group of one; Pair: one group of two, either may be live;
  // Steps: groups that are live when all their objects are.
  std::vector<std::vector<std::string>> groups;
  static HoItemRecord From(const eng::Json& j);
};

class IntItemPanel : public WidgetCore {
 public:
  IntItemPanel();

  void Show(const eng::Json& ho_items);
  void Hide();
  void AddObject(const std::string& task);
  void DeleteObject(const std::string& picture);
  void ShowObject(const std::string& picture);
  void ArrowClick(const std::string& arrow);
  void ShowHoHint();
  void TryCompleteHo();
  void StdItemDragAnimation(const std::string& obj, const std::string& target, const eng::Value& end);
  void StdItemDropAnimation(const std::string& obj, const std::string& target, const eng::Value& end, double scale);
  void StdItemFlyAnimation(const std::string& obj, const std::string& target, const eng::Value& end, int first);

  int count_visible_objects() const { return slots_; }
  int left_index() const { return left_; }
  // The pictures on the panel in list order; nothing while hidden.
  std::optional<std::vector<std::string>> pictures() const;
  const std::string& dragging() const { return dragging_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  // The four handlers of a picture that the panel takes over.
  static constexpr std::array<eng::Ev, 4> kTaken{eng::Ev::DragStart, eng::Ev::Drop, eng::Ev::Enter, eng::Ev::Leave};
  using Handlers = std::array<eng::Handler, 4>;

  int IndexOf(const std::string& picture) const;
  int Place(int index) const;
  void MoveObjects();
  void SetArrow(const std::string& arrow, bool on);
  void MakeSlot(const std::string& picture, int index);
  void SaveHandlers(const std::string& picture);
  double Offset() const;
  void StartDrag(const std::string& picture);
  void StopDrag(const std::string& picture);
  void RunSaved(const std::string& picture, size_t which);

  int slots_ = 7;
  std::optional<std::vector<HoItemRecord>> objects_;
  int left_ = 0;
  std::map<std::string, Handlers> saved_;
  std::string dragging_;
  std::optional<bool> already_hide_;
  bool first_move_ = false;
  std::optional<std::vector<std::string>> ho_items_;
  std::string items_hub_;
};

}  // namespace game
