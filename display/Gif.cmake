# The GIF recorder's writer needs no toolkit: the tools and the core-only build have it too.
find_package(GIF 5 REQUIRED)
add_library(brixo_gif STATIC ${CMAKE_CURRENT_LIST_DIR}/GifWriter.h ${CMAKE_CURRENT_LIST_DIR}/GifWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifRecording.h ${CMAKE_CURRENT_LIST_DIR}/GifRecording.cpp)
target_include_directories(brixo_gif PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixo_gif PUBLIC GIF::GIF brixo_colors)
