# Installation in the FHS and freedesktop places, and the Debian package (cpack in the build
# folder, or ./dev package). Nothing installed refers back to the source or build folder: the
# screen images are compiled into the program.
include(GNUInstallDirs)

# The Debian changelog's top entry names the package version: the project version (which
# --version and the manual page show) and the Debian revision. They must agree.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^omniapp \\(([^)-]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the top line is not 'omniapp (VERSION-REVISION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's top entry is version ${CMAKE_MATCH_1}, the project "
                      "version is ${PROJECT_VERSION}: add a changelog entry for the new version")
endif()
set(debian_revision ${CMAKE_MATCH_2})

# The manual page, from its scdoc source with the project version filled in; compressed with
# gzip -9n (no name or time stamp), as Debian installs manual pages.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/docs/omniapp.1.scd ${PROJECT_BINARY_DIR}/omniapp.1.scd @ONLY)
set(manual_page ${PROJECT_BINARY_DIR}/omniapp.1.gz)
add_custom_command(
  OUTPUT ${manual_page}
  COMMAND sh -c "'${SCDOC}' < omniapp.1.scd | '${GZIP}' -9n > omniapp.1.gz"
  DEPENDS ${PROJECT_BINARY_DIR}/omniapp.1.scd
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Manual page omniapp(1)"
  VERBATIM)
set(debian_changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${debian_changelog}
  COMMAND sh -c "'${GZIP}' -9n < '${CMAKE_CURRENT_LIST_DIR}/changelog' > changelog.Debian.gz"
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(omniapp_install_files ALL DEPENDS ${manual_page} ${debian_changelog})

install(TARGETS omniapp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md ${CMAKE_CURRENT_LIST_DIR}/copyright ${debian_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links its documents and pictures as docs/...
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
# The web page (./dev web builds it into build-web/site), a static folder any web server can
# serve.
set(OMNIAPP_WEB_SITE "" CACHE PATH "The built web page to install, if any")
if(OMNIAPP_WEB_SITE)
  install(DIRECTORY ${OMNIAPP_WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/omniapp/web)
endif()
# Serving the form to applicants over SSH and telnet: examples an administrator may install
# (docs/serving.md); nothing is enabled by the package.
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/serving/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/omniapp.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/omniapp.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package. ./dev package builds it with Debian's hardening flags and runs lintian,
# which reports no error. What it still reports, and why it stays:
# - W initial-upload-closes-no-bugs: a first upload to Debian closes its "intent to package" bug;
#   this package is not uploaded to Debian.
# - I binary-has-unneeded-section .comment: CPack's strip keeps the compiler's .comment note,
#   a few hundred bytes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME omniapp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT
    "omniapp maintainers <maintainers@users.noreply.c-seed-92e684f0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OMNi membership application form for the text screen")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A keyboard-driven form for an 80x25 colour text screen, as the OMNi art and
demo group's applicants filled it in on a DOS PC with VGA: an animated title,
a category menu with division check-lists, pages of fields and an essay.
It runs on an emulated VGA PC, shown live in the terminal or, dot for dot,
in a window of its own, and saves the application as a text file in the
current directory.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links, as dpkg-shlibdeps finds them, and the IBM VGA font that the
# window and --png draw with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-pc)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
