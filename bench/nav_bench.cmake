add_executable(nav_bench ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp)
# The baseline calls Detour itself on the module's mesh.
target_link_libraries(nav_bench PRIVATE engine_nav recast::Detour benchmark::benchmark)
set_target_properties(nav_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
