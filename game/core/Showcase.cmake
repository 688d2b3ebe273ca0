list(APPEND GAME_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HumanoidShowcase.cpp)
list(APPEND GAME_CORE_LIBS engine_anim engine_audio)
