list(APPEND ENGINE_DATA_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GraphTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonGraphTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonReaderTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentFaultTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneFileTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceTests.cpp
)
