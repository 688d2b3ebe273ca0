list(APPEND GAME_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SerializierTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileTests.cpp
)

# The save path runs a worker thread beside the main thread; TSan runs this one.
add_executable(game_core_save_tests ${CMAKE_CURRENT_LIST_DIR}/ProfileSaveTests.cpp)
target_link_libraries(game_core_save_tests PRIVATE dunor_test_support game_core GTest::gtest)
add_test(NAME game_core_save_threads COMMAND game_core_save_tests)
set_tests_properties(game_core_save_threads PROPERTIES LABELS threads)
