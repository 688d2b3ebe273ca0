# The stash-update tool of tools/city: fills the Game scene's StashManager.ObjectsToManage.
add_executable(dunor_stash_update ${PROJECT_SOURCE_DIR}/tools/city/StashUpdate.cpp)
target_link_libraries(dunor_stash_update PRIVATE game_core engine_data engine_physics engine_render)
set_target_properties(dunor_stash_update PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
