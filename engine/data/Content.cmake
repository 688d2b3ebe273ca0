list(APPEND ENGINE_DATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnyValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentReferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Device.cpp
)
