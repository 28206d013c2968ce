target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/play_sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_sound.h
  ${CMAKE_CURRENT_LIST_DIR}/sound_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_player.h)
