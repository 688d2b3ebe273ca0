list(APPEND ENGINE_CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FormatTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatNumberTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatParseTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogFileTests.cpp)
