target_sources(q4_sound PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/play_cue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_cue.h)
