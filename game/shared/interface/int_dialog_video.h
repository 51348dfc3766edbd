// The cut-scene frame: letterbox bars, the cut-scene's video under them,
// an optional input blocker, a skip label after a delay and subtitles. One
// cut-scene is framed at a time; one asked for while the last one closes is
// framed as soon as that one has gone.
#pragma once

#include <optional>

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogVideo : public WidgetCore {
 public:
  IntDialogVideo();

  void Show(const std::string& object, bool blocking, const eng::Value& skip, double delay);
  void Hide();
  void SkipClick();
  void ShowSubtitle(const eng::Json& params);
  void HideSubtitle();
  // The framed cut-scene's object ("" is one too); nothing while none is.
  const std::optional<std::string>& active() const { return object_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  struct Request {
    std::string object;
    bool blocking = false;
    eng::Value skip;
    double delay = 0;
  };
  std::optional<std::string> object_;
  eng::Value skip_;
  bool closing_ = false;
  std::optional<Request> waiting_;
};

}  // namespace game
