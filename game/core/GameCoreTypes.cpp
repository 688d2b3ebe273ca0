/*
 * Passes one shared type registry to the static Register method of each application core class, in
 * a straight run without branches. Each class describes itself there, as the debug camera and the
 * scene loader do with their names, fields and callable methods, so this list decides only which
 * classes get described. A new component needs both its header above and a call below.
 */
#include "game/core/GameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "game/ads/AdsManager.h"
#include "game/core/devcamera/DebugFlyCamera.h"
#include "game/core/flow/AsyncSceneLoader.h"
#include "game/core/flow/BackButton.h"
#include "game/core/flow/Constants.h"
#include "game/core/flow/DangerIndicator.h"
#include "game/core/flow/LevelButtonController.h"
#include "game/core/flow/LevelSelectManager.h"
#include "game/core/flow/LoadSceneController.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/MenuPreSetter.h"
#include "game/core/flow/SkyboxRotate.h"
#include "game/core/flow/UIGame.h"
#include "game/core/flow/UISetUpHelper.h"
#include "game/core/flow/WinnerStarsController.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/hud/LogLineMotion.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/BaseProfileExecutor.h"
#include "game/core/profile/ClearAllData.h"
#include "game/core/profile/ClearPrefsButton.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/core/quality/Analytics.h"
#include "game/core/quality/FpsTest.h"
#include "game/core/quality/InstantiateTest.h"
#include "game/core/quality/PerformanceDetecting.h"
#include "game/core/quality/PerformanceDetectingManager.h"
#include "game/core/quality/PerformanceTest.h"
#include "game/core/quality/QualityManager.h"
#include "game/core/quality/UIControllerForQM.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/core/showcase/HumanoidShowcase.h"
#include "game/core/sound/ActivateOnTriggerStayHack.h"
#include "game/core/sound/AmbientSoundPoint.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/BaseSoundController.h"
#include "game/core/sound/CreditsManager.h"
#include "game/core/sound/LocalSoundManager.h"
#include "game/core/sound/PlaySoundOnAnimation.h"
#include "game/core/sound/PlaySoundTypeOnAnimation.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/sound/RadioManager.h"
#include "game/core/sound/SoundButtonToggle.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/sound/SoundSliderController.h"
#include "game/core/threads/MainThreadExecuter.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"

namespace DunorGame {

void RegisterGameCoreTypes() {
    // Bound as a reference so that the descriptions land in the shared registry; a local copy
    // would be lost on return.
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    // This class sits under Game, not DunorGame::GlobalComponent like most of the list, so the
    // prefix cannot be assumed when adding a line.
    Game::GlobalComponent::MainThreadExecuter::Register(r);
    DunorGame::GlobalComponent::BaseProfile::Register(r);
    DunorGame::GlobalComponent::BaseProfileExecutor::Register(r);
    DunorGame::GlobalComponent::ClearAllData::Register(r);
    DunorGame::GlobalComponent::ClearPrefsButton::Register(r);
    DunorGame::GlobalComponent::PoolManager::Register(r);
    DunorGame::GlobalComponent::SectorManager::Register(r);
    DunorGame::GlobalComponent::StashManager::Register(r);
    // StashHelper has no include of its own name, and neither do QualityImages and
    // LoadSceneOnStart. They arrive through other headers, so an include that seems to serve one
    // class may be needed by a second.
    DunorGame::GlobalComponent::StashHelper::Register(r);
    DunorGame::GlobalComponent::ObjectRespawner::Register(r);
    // Three classes use the nested Quality namespace. Others whose headers lie in the same folder,
    // such as Analytics and FpsTest, do not, so the folder does not tell the namespace.
    DunorGame::GlobalComponent::Quality::QualityManager::Register(r);
    DunorGame::GlobalComponent::Quality::QualityImages::Register(r);
    DunorGame::GlobalComponent::Quality::UIControllerForQM::Register(r);
    DunorGame::GlobalComponent::Analytics::Register(r);
    DunorGame::GlobalComponent::PerformanceTest::Register(r);
    DunorGame::GlobalComponent::FpsTest::Register(r);
    DunorGame::GlobalComponent::InstantiateTest::Register(r);
    DunorGame::GlobalComponent::PseudoDynamicObject::Register(r);
    // Only the toggle key becomes data. The function that switches the camera is a static member
    // installed by code.
    DunorGame::GlobalComponent::DebugFlyCamera::Register(r);
    // Declared in the debug camera's header but registered on its own, because each Register
    // describes just its own class. Registering it starts nothing: it moves only when requested
    // and given waypoints.
    DunorGame::GlobalComponent::CameraPathFollower::Register(r);
    ::SoundManager::Register(r);
    // SoundManager, just above, and AdsManager further down are global classes. Their leading
    // colons make the lookup start at global scope instead of inside DunorGame.
    DunorGame::GlobalComponent::BaseSoundController::Register(r);
    DunorGame::GlobalComponent::LocalSoundManager::Register(r);
    DunorGame::GlobalComponent::SoundButtonToggle::Register(r);
    DunorGame::GlobalComponent::SoundSliderController::Register(r);
    DunorGame::GlobalComponent::PlaySoundTypeOnAnimation::Register(r);
    DunorGame::GlobalComponent::PlaySoundOnAnimation::Register(r);
    DunorGame::GlobalComponent::ActivateOnTriggerStayHack::Register(r);
    DunorGame::GlobalComponent::BackgroundMusic::Register(r);
    DunorGame::GlobalComponent::RadioManager::Register(r);
    DunorGame::GlobalComponent::PointSoundManager::Register(r);
    DunorGame::GlobalComponent::AmbientSoundPoint::Register(r);
    DunorGame::GlobalComponent::CreditsManager::Register(r);
    DunorGame::GlobalComponent::Constants::Register(r);
    DunorGame::GlobalComponent::LoadSceneController::Register(r);
    DunorGame::GlobalComponent::LoadSceneOnStart::Register(r);
    // This call also publishes the loader's Inscreace method, which its spinner timer asks for by
    // name.
    DunorGame::GlobalComponent::AsyncSceneLoader::Register(r);
    DunorGame::GlobalComponent::BackButton::Register(r);
    DunorGame::GlobalComponent::UISetUpHelper::Register(r);
    DunorGame::GlobalComponent::MenuPanelManager::Register(r);
    DunorGame::GlobalComponent::MenuPreSetter::Register(r);
    DunorGame::GlobalComponent::LevelButtonController::Register(r);
    DunorGame::GlobalComponent::LevelSelectManager::Register(r);
    DunorGame::GlobalComponent::WinnerStarsController::Register(r);
    // These two belong to Game::UI, although their headers lie in the flow folder beside classes
    // of GlobalComponent.
    Game::UI::UIGame::Register(r);
    Game::UI::DangerIndicator::Register(r);
    DunorGame::GlobalComponent::SkyboxRotate::Register(r);
    DunorGame::GlobalComponent::InGameLogManager::Register(r);
    DunorGame::GlobalComponent::LogLineMotion::Register(r);
    ::AdsManager::Register(r);
    DunorGame::GlobalComponent::HumanoidShowcase::Register(r);
    DunorGame::GlobalComponent::PerformanceDetecting::Register(r);
    DunorGame::GlobalComponent::PerformanceDetectingManager::Register(r);
}

}  // namespace DunorGame
