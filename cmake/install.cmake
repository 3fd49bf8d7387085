include_guard(GLOBAL)

# The installed layout (FHS): the programs in bin/, the compiled course with
# the empty progress template in share/tessarin/, a manual page for each
# program, the desktop entry and the authoring guide. The package is made from
# the same rules (cmake/package.cmake).

install(TARGETS tessarin tessarin-lessons tessarin-report
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A stripped install (cmake --install --strip, and the package) also drops
# the compilers' .comment notes, which nothing reads. The tutor checks its own
# file at start-up, so its check value is written again into the installed
# file after both. See docs/self-check.md.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program tessarin tessarin-lessons tessarin-report)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
    endforeach()
  endif()
  set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tessarin\")
  execute_process(COMMAND \"$<TARGET_FILE:tessarin-stamp>\" \"\${installed}\" RESULT_VARIABLE stamped)
  if(NOT stamped EQUAL 0)
    message(FATAL_ERROR \"cannot stamp the check value into \${installed}\")
  endif()
")

# The lessons compiled afresh for the install, with tessarin.dat in its
# initial state: the build folder's own copy may hold a developer's progress.
tess_build_lessons(NAME installed_lessons SOURCES ${PROJECT_SOURCE_DIR}/lessons
                   OUTPUT ${PROJECT_BINARY_DIR}/installed-lessons RESET_PROGRESS)
install(DIRECTORY ${PROJECT_BINARY_DIR}/installed-lessons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarin)

# Manual pages, compressed as Debian wants them (man reads them either way).
set(man_pages tessarin tessarin-lessons tessarin-report)
set(compressed_pages)
foreach(page ${man_pages})
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessarin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessarin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/docs/authoring.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
