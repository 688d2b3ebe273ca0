list(APPEND GAME_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QualityManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualityScreenTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceTestTests.cpp
)
