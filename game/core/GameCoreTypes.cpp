#include "game/core/GameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/HumanoidShowcase.h"
#include "game/core/MainThreadExecuter.h"
#include "game/core/DebugFlyCamera.h"
#include "game/core/PseudoDynamicObject.h"
#include "game/core/BaseProfile.h"
#include "game/core/BaseProfileExecutor.h"
#include "game/core/ClearAllData.h"
#include "game/core/ClearPrefsButton.h"
#include "game/core/PoolManager.h"
#include "game/core/SectorManager.h"
#include "game/core/StashManager.h"
#include "game/core/QualityManager.h"
#include "game/core/UIControllerForQM.h"
#include "game/core/Analytics.h"
#include "game/core/PerformanceTest.h"
#include "game/core/FpsTest.h"
#include "game/core/InstantiateTest.h"
#include "game/core/AmbientSoundPoint.h"
#include "game/core/ActivateOnTriggerStayHack.h"
#include "game/core/BackgroundMusic.h"
#include "game/core/BaseSoundController.h"
#include "game/core/CreditsManager.h"
#include "game/core/LocalSoundManager.h"
#include "game/core/PlaySoundOnAnimation.h"
#include "game/core/PlaySoundTypeOnAnimation.h"
#include "game/core/PointSoundManager.h"
#include "game/core/RadioManager.h"
#include "game/core/SoundButtonToggle.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSliderController.h"
#include "game/ads/AdsManager.h"
#include "game/core/AsyncSceneLoader.h"
#include "game/core/BackButton.h"
#include "game/core/Constants.h"
#include "game/core/DangerIndicator.h"
#include "game/core/InGameLogManager.h"
#include "game/core/LevelButtonController.h"
#include "game/core/LevelSelectManager.h"
#include "game/core/LoadSceneController.h"
#include "game/core/LogLineMotion.h"
#include "game/core/MenuPanelManager.h"
#include "game/core/MenuPreSetter.h"
#include "game/core/SkyboxRotate.h"
#include "game/core/UIGame.h"
#include "game/core/UISetUpHelper.h"
#include "game/core/WinnerStarsController.h"
#include "game/core/PerformanceDetecting.h"
#include "game/core/PerformanceDetectingManager.h"

namespace DunorGame {

void RegisterGameCoreTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Game::GlobalComponent::MainThreadExecuter::Register(r);
    DunorGame::GlobalComponent::BaseProfile::Register(r);
    DunorGame::GlobalComponent::BaseProfileExecutor::Register(r);
    DunorGame::GlobalComponent::ClearAllData::Register(r);
    DunorGame::GlobalComponent::ClearPrefsButton::Register(r);
    DunorGame::GlobalComponent::PoolManager::Register(r);
    DunorGame::GlobalComponent::SectorManager::Register(r);
    DunorGame::GlobalComponent::StashManager::Register(r);
    DunorGame::GlobalComponent::StashHelper::Register(r);
    DunorGame::GlobalComponent::Quality::QualityManager::Register(r);
    DunorGame::GlobalComponent::Quality::QualityImages::Register(r);
    DunorGame::GlobalComponent::Quality::UIControllerForQM::Register(r);
    DunorGame::GlobalComponent::Analytics::Register(r);
    DunorGame::GlobalComponent::PerformanceTest::Register(r);
    DunorGame::GlobalComponent::FpsTest::Register(r);
    DunorGame::GlobalComponent::InstantiateTest::Register(r);
    DunorGame::GlobalComponent::PseudoDynamicObject::Register(r);
    DunorGame::GlobalComponent::DebugFlyCamera::Register(r);
    DunorGame::GlobalComponent::CameraPathFollower::Register(r);
    ::SoundManager::Register(r);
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
    DunorGame::GlobalComponent::AsyncSceneLoader::Register(r);
    DunorGame::GlobalComponent::BackButton::Register(r);
    DunorGame::GlobalComponent::UISetUpHelper::Register(r);
    DunorGame::GlobalComponent::MenuPanelManager::Register(r);
    DunorGame::GlobalComponent::MenuPreSetter::Register(r);
    DunorGame::GlobalComponent::LevelButtonController::Register(r);
    DunorGame::GlobalComponent::LevelSelectManager::Register(r);
    DunorGame::GlobalComponent::WinnerStarsController::Register(r);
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
