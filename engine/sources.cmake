target_sources(q4_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/evaluation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search.cpp
)
