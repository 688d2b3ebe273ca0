add_executable(nav_bench ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp)
target_link_libraries(nav_bench PRIVATE engine_nav benchmark::benchmark)
set_target_properties(nav_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
