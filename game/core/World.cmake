list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PoolEventProcessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoolManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SectorManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utils.cpp
)
