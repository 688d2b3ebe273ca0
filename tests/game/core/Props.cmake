list(APPEND GAME_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PropTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSceneTests.cpp
)
list(APPEND GAME_CORE_TEST_LIBS engine_anim dunor_boot)
