target_sources(engine_physics PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Collider2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2DContacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2DModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2DTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Physics2DWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rigidbody2D.cpp
)
