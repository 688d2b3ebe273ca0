# A test program of its own, so that it builds and runs while the other areas of game/core change.
dunor_add_tests(game_core_sceneflow_tests
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelHudTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameLogTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneFlowContentTests.cpp
)
# The content tests register every type the game does, as the game itself.
target_link_libraries(game_core_sceneflow_tests PRIVATE game_core dunor_boot)

# The smoke run of the game binary (sources in tests/smoke/). The window run needs a virtual display.
add_executable(smoke_tests ${PROJECT_SOURCE_DIR}/tests/smoke/SmokeTests.cpp)
target_link_libraries(smoke_tests PRIVATE dunor_test_support engine_render GTest::gtest)
target_compile_definitions(smoke_tests PRIVATE DUNOR_BINARY="$<TARGET_FILE:dunor>")
add_dependencies(smoke_tests dunor)
set(SMOKE_ENV "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
add_test(NAME smoke_menu_to_win COMMAND smoke_tests --gtest_filter=Smoke.MenuToWinHeadless:Smoke.AStepThatDoesNotComeTrueFailsTheRun)
set_tests_properties(smoke_menu_to_win PROPERTIES ENVIRONMENT "${SMOKE_ENV}" TIMEOUT 300)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME smoke_menu_to_win_window COMMAND smoke_tests --gtest_filter=Smoke.MenuToWinInAWindowSavesTheMenuAndTheHud)
  set_tests_properties(smoke_menu_to_win_window PROPERTIES ENVIRONMENT "${SMOKE_ENV};XVFB_RUN=${XVFB_RUN}" LABELS gl
                       TIMEOUT 300)
endif()
