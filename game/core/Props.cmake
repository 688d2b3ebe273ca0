list(APPEND GAME_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PseudoDynamicObject.cpp)
list(APPEND GAME_CORE_LIBS engine_physics)
