# Scene flow, menus, level selection, pause, the level HUD and its message log; the ads facade
# they call is compiled in here until the ads subsystem has a library of its own.
list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Constants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadSceneController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncSceneLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UISetUpHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuPanelManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuPreSetter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelsProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelButtonController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelSelectManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinnerStarsController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameplayUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DangerIndicator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkyboxRotate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameLogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogLineMotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ads/AdsManager.cpp
)
list(APPEND GAME_CORE_LIBS engine_data engine_render engine_input engine_ui engine_anim engine_audio)
