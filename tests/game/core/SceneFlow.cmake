# A test program of its own, so that it builds and runs while the other areas of game/core change.
dunor_add_tests(game_core_sceneflow_tests
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTests.cpp
)
target_link_libraries(game_core_sceneflow_tests PRIVATE game_core)
