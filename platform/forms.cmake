# The component library core: components, the form reader, controls, forms
# and their frame, the application object and its message loop, TImage,
# TTimer and Sleep.
find_library(XCB_LIBRARY xcb REQUIRED)
target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.h
  ${CMAKE_CURRENT_LIST_DIR}/application_p.h
  ${CMAKE_CURRENT_LIST_DIR}/component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component.h
  ${CMAKE_CURRENT_LIST_DIR}/component_class.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_class.h
  ${CMAKE_CURRENT_LIST_DIR}/control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control.h
  ${CMAKE_CURRENT_LIST_DIR}/control_p.h
  ${CMAKE_CURRENT_LIST_DIR}/events.h
  ${CMAKE_CURRENT_LIST_DIR}/exceptions.h
  ${CMAKE_CURRENT_LIST_DIR}/form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form.h
  ${CMAKE_CURRENT_LIST_DIR}/form_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_reader.h
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.h
  ${CMAKE_CURRENT_LIST_DIR}/messages.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_p.h
  ${CMAKE_CURRENT_LIST_DIR}/set.h
  ${CMAKE_CURRENT_LIST_DIR}/sleep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sleep.h
  ${CMAKE_CURRENT_LIST_DIR}/timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer.h
  ${CMAKE_CURRENT_LIST_DIR}/window_p.h)
# GLib: ProcessMessages asks the toolkit's main context whether work waits.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
target_link_libraries(q4_platform PRIVATE ${XCB_LIBRARY} PkgConfig::GLIB)
