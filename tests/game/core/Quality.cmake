list(APPEND GAME_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QualityManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualityScreenTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceTestTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceDetectingTests.cpp
)

# The first launch and the next one, run as child processes of the game binary: headless always, in
# a window under Xvfb when it is installed.
if(TARGET dunor)
  add_executable(game_core_first_run_tests ${CMAKE_CURRENT_LIST_DIR}/FirstRunTests.cpp)
  target_link_libraries(game_core_first_run_tests PRIVATE dunor_test_support engine_data GTest::gtest)
  target_compile_definitions(game_core_first_run_tests PRIVATE DUNOR_BINARY="$<TARGET_FILE:dunor>")
  add_dependencies(game_core_first_run_tests dunor)
  set(_first_run_env "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  add_test(NAME game_core_first_run_headless
           COMMAND game_core_first_run_tests --gtest_filter=FirstRun.Headless*)
  set_tests_properties(game_core_first_run_headless PROPERTIES ENVIRONMENT "${_first_run_env}")
  find_program(DUNOR_XVFB_RUN xvfb-run)
  if(DUNOR_XVFB_RUN)
    add_test(NAME game_core_first_run_window
             COMMAND ${DUNOR_XVFB_RUN} -a -s "-screen 0 1280x720x24"
                     $<TARGET_FILE:game_core_first_run_tests> --gtest_filter=FirstRun.InTheWindow*)
    set_tests_properties(game_core_first_run_window PROPERTIES ENVIRONMENT "${_first_run_env}" LABELS gl)
  endif()
endif()
