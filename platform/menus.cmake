# Menus of the component library and the window system's menu services,
# among them the window's system menu and its popup (ShowSystemMenu).
target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.h
  ${CMAKE_CURRENT_LIST_DIR}/system_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/system_menu_p.h
  ${CMAKE_CURRENT_LIST_DIR}/virtual_keys.h)
