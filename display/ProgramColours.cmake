# A program's own colours need no toolkit: the tools and the core-only build have them too.
add_library(brixo_program_colours STATIC ${CMAKE_CURRENT_LIST_DIR}/ProgramColours.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramColours.cpp)
target_include_directories(brixo_program_colours PUBLIC ${PROJECT_SOURCE_DIR})
