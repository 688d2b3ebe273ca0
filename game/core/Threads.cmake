list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainThreadExecuter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlowUpdateProc.cpp
)
