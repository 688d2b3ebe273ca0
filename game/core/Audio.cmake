list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseSoundController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalSoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundButtonToggle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundSliderController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaySoundTypeOnAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaySoundOnAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActivateOnTriggerStayHack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundMusic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadioManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointSoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AmbientSoundPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreditsManager.cpp
)
list(APPEND GAME_CORE_LIBS engine_audio engine_anim engine_physics engine_ui engine_input engine_data)
