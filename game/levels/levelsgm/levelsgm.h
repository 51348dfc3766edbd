// The secret game's level `levelsgm`: its interface, its `game` table, its
// five tips and its four collection rooms, which hand their set-up and entry
// to the master `rm_mastersgm`; and its inventory module, which is empty.
#pragma once

#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

inline constexpr const char* kLevelsgmPath = "assets/levels/levelsgm/mod_levelsgm";
inline constexpr const char* kLevelsgmInvPath = "assets/levels/levelsgm/mod_levelsgm_inv";

// The collection rooms in their set-up order; the first is where a new game
// starts.
struct SecretRoom {
  const char* name;
  const char* ambience;
};
const std::vector<SecretRoom>& SecretRooms();
bool IsSecretRoom(const std::string& room);

class Levelsgm : public eng::Module {
 public:
  // A tip: its text is "str_" plus its name, its event its name.
  struct Tip {
    const char* name;
    bool blocking;
    double x, y;
    // The arrow, or none; its x moves by the wide screen's margin times
    // `shift` (-1, 0 or 1).
    bool arrow;
    double ax, ay, ang;
    int shift;
    const char* after;  // the tip whose event must be done first, "" for none
    const char* next;   // the tip its confirmation leads to, "" for none
  };
  static const std::vector<Tip>& Tips();

  Levelsgm();
  void Start(const eng::Value& param);
  void First(const Tip& tip);
  void Click(const Tip& tip);
  void TutorialDisable();
  const std::string& tutorial_current() const { return current_; }

 private:
  std::string current_;
};

class LevelsgmInv : public eng::Module {
 public:
  LevelsgmInv();
};

// A collection room: set-up and entry go to the master.
class RmSecretGameRoom : public eng::Module {
 public:
  explicit RmSecretGameRoom(const SecretRoom& row);

 private:
  SecretRoom row_;
};

void RegisterSecretGame(eng::Modules& m);

}  // namespace game
