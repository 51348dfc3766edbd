/*
 * Gives the front end its module registrar and asset roots, the environment's root before the
 * built-in one.
 */
#include <cstdlib>

#include "apps/quorvane/scenario.h"
#include "game/register.h"

int main(int argc, char** argv) {
  std::vector<std::string> roots;
  if (const char* env = std::getenv("QUORVANE_ASSETS")) roots.push_back(env);
  roots.push_back(QV_ASSET_ROOT);
  return qv::FrontMain(argc, argv, game::RegisterModules, roots);
}
