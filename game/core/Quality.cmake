list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QualityManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIControllerForQM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Analytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FpsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstantiateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceDetecting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceDetectingManager.cpp
)
list(APPEND GAME_CORE_LIBS engine_data engine_render engine_ui engine_anim)
