# Unit SysMenu: the system-menu extension component.
target_sources(q4_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sys_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sys_menu.h)
