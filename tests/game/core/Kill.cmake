# Runs the game binary as a child and kills it; a process of its own, like the other tests.
if(TARGET dunor)
  dunor_add_tests(game_core_kill_tests ${CMAKE_CURRENT_LIST_DIR}/ProfileKillTest.cpp)
  target_link_libraries(game_core_kill_tests PRIVATE game_core)
  target_compile_definitions(game_core_kill_tests PRIVATE DUNOR_BINARY="$<TARGET_FILE:dunor>")
  add_dependencies(game_core_kill_tests dunor)
endif()
