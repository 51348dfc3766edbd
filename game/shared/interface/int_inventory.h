// The inventory bar: the ordered items the player holds, a window of them
// that pages one slot at a time, fly-ins from the scene, drags to the cursor
// and back, and the auto-hide rule that opens and closes the bar.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/shared/interface/widget.h"

namespace game {

class IntInventory : public WidgetCore {
 public:
  IntInventory();

  struct Entry {
    std::string name;  // the item object's name
    int count = 1;
  };
  // What the item object carried when it entered, put back when it leaves.
  struct Params {
    bool dropable = true;
    eng::Handler drag_start, drop, enter, leave;
  };

  void Show(const eng::Value& hover);
  // A nil hover flag keeps the current one.
  void Hide(const eng::Value& hover);
  void StartHide();
  void ArrowClick(const std::string& arrow);
  void AddObject(const std::string& item, const std::string& scene_obj, const eng::Value& callback);
  void DeleteObject(const std::string& item);
  void ShowObject(const std::string& item);
  void SetAutohide(bool flag, bool force);
  bool GetAutohide() const { return autohide_; }
  void ShowForTaskHeader();
  void HideForTaskHeader();
  void Switch();
  void InvSetDropable(const eng::Value& item, bool flag);

  void StartDrag(const std::string& item);
  void StopDrag(const std::string& item);
  void MouseEnter(const std::string& item);
  void MouseLeave(const std::string& item);

  // The standard flights, which the looks and the companion share.
  void StdItemFlyAnimation(const std::string& obj, const std::string& target, const eng::Value& end, int first);
  void StdItemDragAnimation(const std::string& obj, const std::string& target, const eng::Value& end);
  void StdItemDropAnimation(const std::string& obj, const std::string& target, const eng::Value& end,
                            double scale);

  // Slot position of list index i: -1 left of the window, S right of it.
  static int SlotPosition(int i, int left, int size);

  const std::vector<Entry>& objects() const { return objects_; }
  int left() const { return left_; }
  int size() const { return size_; }
  bool opened() const { return opened_; }
  bool moving() const { return moving_; }
  int flights() const { return fly_count_; }
  const std::string& dragging() const { return dragging_; }
  bool fly_item(const std::string& node) const;
  int add_fly(const std::string& item) const;

  static std::string ShortName(const std::string& item);
  static std::string HubOf(const std::string& item) { return "hub_int_inventory_" + ShortName(item); }
  static std::string SubOf(const std::string& item) { return "sub_int_inventory_" + ShortName(item); }
  static std::string NodeOf(const std::string& item) { return "itm_int_inventory_" + ShortName(item); }

  static constexpr const char* kMoveTimer = "tmr_int_inventory_items_move";
  static constexpr const char* kAutoCloseTimer = "int_inventory_timer_active_portable";
  static constexpr const char* kItemsHub = "int_inventory_items_hub";
  static constexpr const char* kSlotRow = "obj_int_inventory";
  static constexpr const char* kBack = "spr_int_inventory";

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override { DropSubscriptions(); }
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  // A fly-in under way, by its event id.
  struct FlyIn {
    std::string item, scene_obj, carrier;
    int count = 1;
    eng::Value callback;  // the wrapper around the caller's callback, or nil
  };

  int IndexOf(const std::string& item) const;
  void MoveObjects();
  void ArrowsOff();
  void ArrowOn(const std::string& arrow);
  void ArmMoveTimer(double t, eng::Handler h);
  void Land(const std::string& id);
  void FlyToInventory(const std::string& item);
  double Const(const char* name, double def) const;

  std::vector<Entry> objects_;
  std::map<std::string, Params> params_;
  std::map<std::string, int> positions_;
  std::map<std::string, FlyIn> fly_ins_;
  eng::Json fly_items_ = eng::Json::object();
  eng::Json add_fly_ = eng::Json::object();
  std::set<std::string> added_;
  int size_ = 0;
  int left_ = 0;
  std::string dragging_;
  bool moving_ = false;
  bool opened_ = false;
  bool autohide_ = true;
  bool hover_ = false;
  bool for_taskheader_ = false;
  int fly_count_ = 0;
  bool block_ = false;
  double pitch_ = 106;
  double item_scale_ = 0.85;
  double move_time_ = 0.3;
  bool keep_items_ = true;
};

}  // namespace game
