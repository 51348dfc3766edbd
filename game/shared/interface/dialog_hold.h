// The story's dialogs over the level (the talk, the story page, the
// cut-scene video) held still under a pause: inactive and taking no input,
// so that nothing they run (a fade, the skip's fade-in, a touch on the skip)
// moves the story on beneath the pause, where the level's own sequences
// stand still. Each pause keeps its own hold; a dialog comes back as it was
// once no hold keeps it.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace game {

class DialogHold {
 public:
  DialogHold();
  ~DialogHold();
  DialogHold(const DialogHold&) = delete;
  DialogHold& operator=(const DialogHold&) = delete;

  // A second take keeps what the first one held.
  void Take();
  void Release();

 private:
  struct Held {
    std::string dialog;
    bool input = false;
  };
  const Held* Holding(const std::string& dialog) const;
  // What another hold of this engine remembers of the dialog.
  const Held* HeldElsewhere(const std::string& dialog) const;

  std::vector<Held> held_;
  // The engine whose objects the hold names: a hold left over from another
  // run touches nothing.
  eng::Engine* engine_ = nullptr;
};

}  // namespace game
