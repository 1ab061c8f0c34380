# The Debian package made by `cpack -G DEB` in the build folder: tavrin_<version>_<arch>.deb.
# Its dependencies are the shared libraries the installed programs and modules link (found by
# dpkg-shlibdeps) and what is loaded by name at run time, which no link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(TAVRIN_MAINTAINER "Tavrin maintainers <maintainers@users.noreply.c-seed-b74de35b.example>")
set(CPACK_PACKAGE_CONTACT "${TAVRIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "青禾八字排盘 eight-characters birth chart (window and command line)")
set(CPACK_PACKAGE_DESCRIPTION
    "Type one line such as 张三 男 1992年12月3日19点 and read the chart:\n\
the solar and lunar birth date, the four pillars with the void branches,\n\
the jie terms around the birth, the start of luck and eight luck pillars\n\
with the current one marked. The window program is tavrin, the command\n\
line tavrin-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded by name: the fonts the skin's text resolves to (Arial's metric twin, a Simplified
# Chinese face), the browser's helper process and the X11 platform plugin (only recommended by Qt GUI).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-wqy-microhei, libqt6webenginecore6-bin, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# What Debian asks of every package beside the programs: the copyright of everything in it,
# the changelog (compressed, without a time stamp) and a manual page for each program, made
# from its --help at build time.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(changelog_gz ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/cmake/package/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/package/changelog VERBATIM)
set(package_files ${changelog_gz})
install(FILES cmake/package/copyright ${changelog_gz} DESTINATION ${doc_dir})
set(man_summary_tavrin-cli "the eight-characters birth chart of a line of text, on the terminal")
set(man_summary_tavrin "the eight-characters birth chart of a line of text, in a window")
foreach(program tavrin-cli tavrin)
  if(TARGET ${program})
    set(page ${PROJECT_BINARY_DIR}/package/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
              "-DSUMMARY=${man_summary_${program}}" -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page}
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
    list(APPEND package_files ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(tavrin_package_files ALL DEPENDS ${package_files})

include(CPack)
