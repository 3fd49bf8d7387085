# Included by the top-level CMakeLists under emcmake. Emscripten's exceptions
# are off unless every unit and the link ask for them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(TESSARIN_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)
set(TESSARIN_WEB_LESSONS "" CACHE PATH "Compiled lessons to preload into the page")
set(TESSARIN_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page's files go")
if(NOT TESSARIN_WEB_LESSONS)
  message(FATAL_ERROR "TESSARIN_WEB_LESSONS must name the compiled lessons")
endif()
add_subdirectory(src)
