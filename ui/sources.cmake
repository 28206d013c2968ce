target_sources(q4_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/banner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/banner.h
  ${CMAKE_CURRENT_LIST_DIR}/game_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_words.h
  ${CMAKE_CURRENT_LIST_DIR}/upuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upuzz.h)
