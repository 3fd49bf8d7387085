include_guard(GLOBAL)

# The build of the test programs, most of the project's compile time:
# tess_speed_up_test_programs(dir) gives every test program under dir that
# links GoogleTest
# - the test framework and the standard headers precompiled, one header
#   shared by all of them (a fifth of a test file's compile time), and
# - a unity build: the test files of a program compiled together, so that
#   the framework's templates are instantiated once a program, not once a
#   file (half of what is left). Test files whose helpers share a name with
#   another file's of the same program are compiled alone: they are listed
#   in kTestFilesCompiledAlone below. A new "redefinition" error in a
#   Unity/unity_*.cxx file means one more belongs there (or a helper wants
#   a name of its own).
set(kTestFilesCompiledAlone
  tests/program/bot_student_test.cpp
  tests/program/file_search_program_test.cpp
  tests/program/pointing_program_test.cpp
  tests/program/preview_program_test.cpp
  tests/lessons/import_gift_test.cpp
  tests/lessons/layout_test.cpp
  tests/lessons/tool_test.cpp
  tests/progress/topic_results_test.cpp)

function(tess_speed_up_test_programs dir)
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
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON)
    foreach(file IN LISTS kTestFilesCompiledAlone)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${program}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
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
