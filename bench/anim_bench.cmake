add_executable(anim_bench ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp)
target_link_libraries(anim_bench PRIVATE engine_anim benchmark::benchmark)
set_target_properties(anim_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
