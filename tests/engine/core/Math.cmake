list(APPEND ENGINE_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MathfTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathVectorTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathRotationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathShapeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationCurveTests.cpp)
