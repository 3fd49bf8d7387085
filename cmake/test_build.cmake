include_guard(GLOBAL)

# tess_precompile_test_headers(dir): every test program under dir that links
# GoogleTest gets the test framework and the standard headers the tests use
# precompiled, one header file shared by all of them. Parsing them was most
# of a test file's compile time.
function(tess_precompile_test_headers dir)
  set(programs)
  tess_collect_test_programs(${dir} programs)
  list(LENGTH programs count)
  if(count EQUAL 0)
    return()
  endif()
  # The header is made by a library of its own without compile definitions:
  # GCC takes a precompiled header only where every macro defined when it was
  # made is defined the same way, and the test programs define different ones.
  set(source ${CMAKE_BINARY_DIR}/tess_test_headers.cpp)
  file(WRITE ${source} "// The precompiled headers of the test programs.\n")
  add_library(tess_test_headers STATIC ${source})
  target_link_libraries(tess_test_headers PRIVATE GTest::gtest)
  target_precompile_headers(tess_test_headers PRIVATE
    <gtest/gtest.h> <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <sstream> <string> <string_view> <vector>)
  foreach(program IN LISTS programs)
    target_precompile_headers(${program} REUSE_FROM tess_test_headers)
  endforeach()
endfunction()

function(tess_collect_test_programs dir out)
  set(found ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "GTest::gtest_main" IN_LIST libraries)
      # The terminal's programs compile with the system headers' feature
      # macros of ncurses, which a shared header cannot serve.
      tess_links_to(${target} PkgConfig::NCURSESW terminal)
      if(NOT terminal)
        list(APPEND found ${target})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tess_collect_test_programs(${sub} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether target links to library, directly or through the libraries it links.
function(tess_links_to target library out)
  set(${out} FALSE PARENT_SCOPE)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND pending ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
  endwhile()
endfunction()
