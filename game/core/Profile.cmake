list(APPEND GAME_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DunorSerializier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseProfileSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseProfileExecutor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClearAllData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClearPrefsButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../missions/TrainingManager.cpp
)
list(APPEND GAME_CORE_LIBS engine_data)
