# The form description's syntax: lexer, parser and tree, on the standard
# library alone, so that its tests build without the toolkit.
add_library(q4_form_syntax STATIC
  ${CMAKE_CURRENT_LIST_DIR}/form_syntax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_syntax.h)
target_include_directories(q4_form_syntax PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(q4_platform PUBLIC q4_form_syntax)
