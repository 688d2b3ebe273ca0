list(APPEND GAME_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoundSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicAndRadioTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointSoundTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AmbientZoneTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreditsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundContentTests.cpp
)
list(APPEND GAME_CORE_TEST_LIBS engine_audio engine_anim engine_physics engine_ui)
