include_guard(GLOBAL)

# The Debian package, from the install rules: cpack -G DEB in a build
# configured with -DCMAKE_INSTALL_PREFIX=/usr -DTESSARIN_TESTS=OFF
# (scripts/build-deb.sh does both).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TESSARIN developers <tessarin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive algebra tutor for the text terminal")
# The long description below the summary; CPack starts each line with a space.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TESSARIN teaches first steps in algebra on an 80 x 25 text screen: lessons"
  "with pictures and sounds, tests before and after each topic, quizzes and a"
  "report card, played from content files. It runs in any terminal window of at"
  "least 80 columns and 25 rows, with keyboard and mouse."
  "."
  "Each user keeps their own progress; the tessarin-report program gives a"
  "teacher the results of a class as a table, a spreadsheet file or a web page.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Folders the package does not own (they belong to the base system) are not
# listed in it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
