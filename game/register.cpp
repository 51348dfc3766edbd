/*
 * Fills the engine's module registry with factories for the game's modules, keyed by asset path.
 * The entries hold factories rather than objects, so a module is built when its factory is called.
 * Classes that can be made directly go through Add, places with a maker function pass that maker,
 * and some groups are left to helpers such as RegisterInterfaceModules. Common later loads modules
 * by path and then addresses them by module name, so registration has to come before
 * Common::Start.
 */
#include "game/register.h"

#include "engine/module.h"
#include "game/debug/bot/botcontroller.h"
#include "game/debug/bot/botcontroller_impl.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/story_places.h"
#include "game/levels/level/ho_den/ho_den.h"
#include "game/levels/level/ho_floormosaic/ho_floormosaic.h"
#include "game/levels/level/ho_gryphonho/ho_gryphonho.h"
#include "game/levels/level/ho_guardroom/ho_guardroom.h"
#include "game/levels/level/ho_mirrorho/ho_mirrorho.h"
#include "game/levels/level/ho_reaperho/ho_reaperho.h"
#include "game/levels/level/ho_regaleho/ho_regaleho.h"
#include "game/levels/level/ho_secrets/ho_secrets.h"
#include "game/levels/level/ho_shine/ho_shine.h"
#include "game/levels/level/ho_treasuryho/ho_treasuryho.h"
#include "game/levels/level/level.h"
#include "game/levels/level/level_inv.h"
#include "game/levels/level/mg_aboutbook/mg_aboutbook.h"
#include "game/levels/level/mg_blazon/mg_blazon.h"
#include "game/levels/level/mg_creatures/mg_creatures.h"
#include "game/levels/level/mg_gatemg/mg_gatemg.h"
#include "game/levels/level/mg_shieldmg/mg_shieldmg.h"
#include "game/levels/level/mg_sorcery/mg_sorcery.h"
#include "game/levels/level/mg_spherevisions/mg_spherevisions.h"
#include "game/levels/level/mg_subwater/mg_subwater.h"
#include "game/levels/level/mg_totower/mg_totower.h"
#include "game/levels/level/rm_balcony/rm_balcony.h"
#include "game/levels/level/rm_cave/rm_cave.h"
#include "game/levels/level/rm_darkstreet/rm_darkstreet.h"
#include "game/levels/level/rm_entrypoint/rm_entrypoint.h"
#include "game/levels/level/rm_forestglade/rm_forestglade.h"
#include "game/levels/level/rm_atchapel/rm_atchapel.h"
#include "game/levels/level/rm_chapel/rm_chapel.h"
#include "game/levels/level/rm_grievingangel/rm_grievingangel.h"
#include "game/levels/level/rm_home/rm_home.h"
#include "game/levels/level/rm_gateway/rm_gateway.h"
#include "game/levels/level/rm_hall/rm_hall.h"
#include "game/levels/level/rm_lake/rm_lake.h"
#include "game/levels/level/rm_cabinet/rm_cabinet.h"
#include "game/levels/level/rm_nearcastle/rm_nearcastle.h"
#include "game/levels/level/rm_neartower/rm_neartower.h"
#include "game/levels/level/rm_nearhome/rm_nearhome.h"
#include "game/levels/level/rm_oldcastle/rm_oldcastle.h"
#include "game/levels/levelext/rm_entrypointext/rm_entrypointext.h"
#include "game/levels/level/rm_square/rm_square.h"
#include "game/levels/level/rm_throneroom/rm_throneroom.h"
#include "game/levels/level/rm_tower/rm_tower.h"
#include "game/levels/levelext/ho_magicskullsext/ho_magicskullsext.h"
#include "game/levels/levelext/ho_onpanelhoext/ho_onpanelhoext.h"
#include "game/levels/levelext/ho_onstoneext/ho_onstoneext.h"
#include "game/levels/levelext/levelext.h"
#include "game/levels/levelext/levelext_inv.h"
#include "game/levels/levelext/mg_detailsext/mg_detailsext.h"
#include "game/levels/levelext/mg_duelext/mg_duelext.h"
#include "game/levels/levelext/mg_magicext/mg_magicext.h"
#include "game/levels/levelext/mg_stormext/mg_stormext.h"
#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"
#include "game/levels/levelext/rm_squareext/rm_squareext.h"
#include "game/levels/levelext/rm_firstfloorext/rm_firstfloorext.h"
#include "game/levels/levelext/rm_gatewayext/rm_gatewayext.h"
#include "game/levels/levelext/rm_lakeext/rm_lakeext.h"
#include "game/levels/levelext/rm_relicshallext/rm_relicshallext.h"
#include "game/levels/levelext/rm_ruinesext/rm_ruinesext.h"
#include "game/levels/levelext/rm_nearfountext/rm_nearfountext.h"
#include "game/levels/levelext/rm_fountext/rm_fountext.h"
#include "game/levels/levelscr/levelscr.h"
#include "game/levels/levelscr/rm_secretroomscr/rm_secretroomscr.h"
#include "game/levels/levelsgm/levelsgm.h"
#include "game/levels/menu/menu.h"
#include "game/shared/common/common.h"
#include "game/register_interface.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {
// Registers T under path with a factory that makes a fresh T at each call and hands over ownership
// through unique_ptr. T must be complete and constructible without arguments, which is why this
// list needs the full header of each class it names. The anonymous namespace keeps this template
// apart from the one of the same name in the interface list.
template <class T>
void Add(eng::Modules& m, const char* path) {
  // The lambda captures nothing, not even path, since the type alone decides what is built. It
  // therefore stays valid after Add has returned.
  m.Register(path, [] { return std::make_unique<T>(); });
}
}  // namespace

// Runs straight through without a condition, so the calls made here are the same on each platform.
// Class and path are tied only by hand: any path constant compiles with any class, so a wrong
// pairing shows up no earlier than at load time.
void RegisterModules(eng::Modules& m) {
  Add<Common>(m, kCommonPath);
  // Common::Init loads kRoomPath, kSubroomPath and kCommonImplPath itself and calls Init on each
  // module that loads, so these entries must be in place before the first start. The Impl classes
  // of Room and Subroom have paths of their own and are not in that loop.
  Add<Room>(m, kRoomPath);
  Add<RoomImpl>(m, kRoomImplPath);
  Add<Subroom>(m, kSubroomPath);
  Add<SubroomImpl>(m, kSubroomImplPath);
  Add<CommonImpl>(m, kCommonImplPath);
  // This also brings in kInterfaceModulePath, the remaining module that Common::Init loads.
  RegisterInterfaceModules(m);
  // Common::Start builds a level's path from its name, so "menu" gives
  // "assets/levels/menu/mod_menu". The path constant of a level opened that way has to follow the
  // same pattern.
  Add<Level>(m, kLevelPath);
  Add<LevelInv>(m, kLevelInvPath);
  Add<Levelext>(m, kLevelextPath);
  Add<LevelextInv>(m, kLevelextInvPath);
  Add<Levelscr>(m, kLevelscrPath);
  Add<LevelscrInv>(m, kLevelscrInvPath);
  Add<RmSecretroomscr>(m, kSecretroomPath);
  RegisterSecretGame(m);
  // Entries of this form take a maker function in place of a class. The maker picks what is built,
  // so neither a class name nor a default constructor is needed here. The constants are all called
  // kPath, and the namespace alone tells which one is meant.
  m.Register(gatemg::kPath, [] { return MakeMgGatemg(); });
  // The path comes from a scene row looked up by its short name. The lookup runs now, during
  // registration, while the maker waits until its factory is called. The result is dereferenced at
  // once, so the name must match an existing row, and renaming a row means changing the text here
  // too.
  m.Register(ho::SceneRow("guardroom")->path(), [] { return MakeHoGuardroom(); });
  m.Register(ho::SceneRow("den")->path(), [] { return MakeHoDen(); });
  m.Register(ho::SceneRow("floormosaic")->path(), [] { return MakeHoFloormosaic(); });
  m.Register(ho::SceneRow("gryphonho")->path(), [] { return MakeHoGryphonho(); });
  m.Register(ho::SceneRow("mirrorho")->path(), [] { return MakeHoMirrorho(); });
  m.Register(ho::SceneRow("onstoneext")->path(), [] { return MakeHoOnstoneext(); });
  m.Register(ho::SceneRow("shine")->path(), [] { return MakeHoShine(); });
  m.Register(ho::SceneRow("magicskullsext")->path(), [] { return MakeHoMagicskullsext(); });
  m.Register(ho::SceneRow("secrets")->path(), [] { return MakeHoSecrets(); });
  m.Register(ho::SceneRow("reaperho")->path(), [] { return MakeHoReaperho(); });
  m.Register(ho::SceneRow("regaleho")->path(), [] { return MakeHoRegaleho(); });
  m.Register(ho::SceneRow("treasuryho")->path(), [] { return MakeHoTreasuryho(); });
  m.Register(ho::SceneRow("onpanelhoext")->path(), [] { return MakeHoOnpanelhoext(); });
  m.Register(totower::kPath, [] { return MakeMgTotower(); });
  m.Register(aboutbook::kPath, [] { return MakeMgAboutbook(); });
  m.Register(blazon::kPath, [] { return MakeMgBlazon(); });
  m.Register(creatures::kPath, [] { return MakeMgCreatures(); });
  m.Register(sorcery::kPath, [] { return MakeMgSorcery(); });
  m.Register(shieldmg::kPath, [] { return MakeMgShieldmg(); });
  m.Register(spherevisions::kPath, [] { return MakeMgSpherevisions(); });
  m.Register(subwater::kPath, [] { return MakeMgSubwater(); });
  m.Register(stormext::kPath, [] { return MakeMgStormext(); });
  m.Register(magicext::kPath, [] { return MakeMgMagicext(); });
  m.Register(detailsext::kPath, [] { return MakeMgDetailsext(); });
  m.Register(duelext::kPath, [] { return MakeMgDuelext(); });
  RegisterStandInPlaces(m);
  Add<RmEntrypoint>(m, kEntrypointPath);
  Add<RmGateway>(m, kGatewayPath);
  Add<RmSquare>(m, kSquarePath);
  Add<RmLake>(m, kLakePath);
  Add<RmCabinet>(m, kCabinetPath);
  Add<RmCave>(m, kCavePath);
  Add<RmDarkstreet>(m, kDarkstreetPath);
  Add<RmNeartower>(m, kNeartowerPath);
  Add<RmForestglade>(m, kForestgladePath);
  Add<RmHome>(m, kHomePath);
  Add<RmAtchapel>(m, kAtchapelPath);
  Add<RmChapel>(m, kChapelPath);
  Add<RmGrievingangel>(m, kGrievingangelPath);
  Add<RmNearhome>(m, kNearhomePath);
  Add<RmTower>(m, kTowerPath);
  Add<RmHall>(m, kHallPath);
  Add<RmBalcony>(m, kBalconyPath);
  Add<RmOldcastle>(m, kOldcastlePath);
  Add<RmNearcastle>(m, kNearcastlePath);
  Add<RmThroneroom>(m, kThroneroomPath);
  Add<RmTowngatesext>(m, kTowngatesextPath);
  // Square, entrypoint, gateway and lake each exist twice, with and without "ext". The class and
  // the constant must carry the same ending, since swapping kSquarePath and kSquareextPath would
  // still compile.
  Add<RmSquareext>(m, kSquareextPath);
  Add<RmFirstfloorext>(m, kFirstfloorextPath);
  Add<RmRelicshallext>(m, kRelicshallextPath);
  Add<RmRuinesext>(m, kRuinesextPath);
  Add<RmNearfountext>(m, kNearfountextPath);
  Add<RmFountext>(m, kFountextPath);
  Add<RmEntrypointext>(m, kEntrypointextPath);
  Add<RmGatewayext>(m, kGatewayextPath);
  Add<RmLakeext>(m, kLakeextPath);
  RegisterMenuModules(m);
  // Cheater and CheaterIos are separate classes under separate paths, and both are registered
  // whatever the platform. The choice between them is made by the path that gets loaded.
  Add<Cheater>(m, kCheaterPath);
  Add<BotController>(m, kBotPath);
  Add<BotControllerImpl>(m, kBotImplPath);
  Add<CheaterIos>(m, kCheaterIosPath);
}

}  // namespace game
