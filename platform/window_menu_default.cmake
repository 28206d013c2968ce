# Stands in for the window menu services until they are built; remove this
# file and its source when they provide ShowSystemMenu.
target_sources(q4_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_menu_default.cpp)
