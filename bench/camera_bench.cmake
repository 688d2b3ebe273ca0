add_executable(camera_bench ${CMAKE_CURRENT_LIST_DIR}/camera_bench.cpp)
target_link_libraries(camera_bench PRIVATE dunor_boot game_camera benchmark::benchmark)
set_target_properties(camera_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
