target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas_p.h
  ${CMAKE_CURRENT_LIST_DIR}/font_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_map.h
  ${CMAKE_CURRENT_LIST_DIR}/gdi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi.h
  ${CMAKE_CURRENT_LIST_DIR}/graphics.h)
