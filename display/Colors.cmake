# Theme colours, a program's own colours and the pictures in them (display/ColorTheme.h,
# display/ProgramColours.h, display/ProgramTheme.h): no toolkit, no OpenGL.
add_library(brixo_colors STATIC ${CMAKE_CURRENT_LIST_DIR}/ColorTheme.h ${CMAKE_CURRENT_LIST_DIR}/ColorTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramColours.h ${CMAKE_CURRENT_LIST_DIR}/ProgramColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramTheme.h ${CMAKE_CURRENT_LIST_DIR}/ProgramTheme.cpp)
target_link_libraries(brixo_colors PUBLIC brixo_core)
