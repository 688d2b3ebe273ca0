add_executable(city_bench ${CMAKE_CURRENT_LIST_DIR}/city_bench.cpp)
target_link_libraries(city_bench PRIVATE dunor_boot benchmark::benchmark)
set_target_properties(city_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
