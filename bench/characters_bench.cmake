add_executable(characters_bench ${CMAKE_CURRENT_LIST_DIR}/characters_bench.cpp)
target_link_libraries(characters_bench PRIVATE dunor_boot benchmark::benchmark)
set_target_properties(characters_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
