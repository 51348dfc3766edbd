// The front end with the fixture level in place of the game's own levels.
#include "apps/quorvane/scenario.h"
#include "engine/module.h"
#include "game/register.h"
#include "tests/fixture/fixture.h"

int main(int argc, char** argv) {
  return qv::FrontMain(
      argc, argv,
      [](eng::Modules& m) {
        game::RegisterModules(m);
        fx::Register(m);
      },
      {QV_FIXTURE_ROOT, QV_SOURCE_ROOT});
}
