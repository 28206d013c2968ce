# Choosing the display: X or Wayland, whichever the toolkit can open.
find_library(XCB_LIBRARY xcb REQUIRED)
find_library(WAYLAND_CLIENT_LIBRARY wayland-client REQUIRED)
find_path(WAYLAND_CLIENT_INCLUDE_DIR wayland-client-core.h REQUIRED)
target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_p.h)
target_include_directories(q4_platform PRIVATE ${WAYLAND_CLIENT_INCLUDE_DIR})
target_link_libraries(q4_platform PRIVATE ${XCB_LIBRARY} ${WAYLAND_CLIENT_LIBRARY})
