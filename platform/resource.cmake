target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/resource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource.h
  ${CMAKE_CURRENT_LIST_DIR}/win_types.h)
