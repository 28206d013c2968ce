# The standard controls: TButton, TStaticText, TMemo.
target_sources(q4_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls.h)
