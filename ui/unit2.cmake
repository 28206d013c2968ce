# The About dialog.
target_sources(q4_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/unit2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit2.h)
