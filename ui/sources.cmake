target_sources(q4_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/board_geometry.h
  ${CMAKE_CURRENT_LIST_DIR}/game_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/game_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_words.h
  ${CMAKE_CURRENT_LIST_DIR}/told_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/told_lines.h
  ${CMAKE_CURRENT_LIST_DIR}/upuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upuzz.h)
