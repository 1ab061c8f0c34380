# The Debian packages made by `cpack -G DEB` in the build folder: tavrin_<version>_<arch>.deb
# with the programs, and, when the WebEngine browser module is built,
# tavrin-help-browser_<version>_<arch>.deb with the module alone (hundreds of MB of Qt
# WebEngine that the default build never loads), which tavrin only suggests. Their
# dependencies are the shared libraries the installed programs and modules link (found by
# dpkg-shlibdeps) and what is loaded by name at run time, which no link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(TAVRIN_MAINTAINER "Tavrin maintainers <maintainers@users.noreply.c-seed-b74de35b.example>")
set(CPACK_PACKAGE_CONTACT "${TAVRIN_MAINTAINER}")
# The summary is each package's description's first line (CPack would put one summary before
# every component's description, so none is given to it).
set(tavrin_summary "青禾八字排盘 eight-characters birth chart (window and command line)")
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
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(tavrin_components main)
if(TARGET tavrin_browser)
  list(APPEND tavrin_components browser)
endif()
set(CPACK_COMPONENTS_ALL ${tavrin_components})
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME tavrin)
set(CPACK_DEBIAN_MAIN_DESCRIPTION "${tavrin_summary}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_MAIN_FILE_NAME DEB-DEFAULT)
# Loaded by name: the fonts the skin's text resolves to (Arial's metric twin, a Simplified
# Chinese face) and the X11 platform plugin (only recommended by Qt GUI).
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS "fonts-liberation2, fonts-wqy-microhei, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "qt6-wayland")
if(TARGET tavrin_browser)
  set(CPACK_DEBIAN_MAIN_PACKAGE_SUGGESTS "tavrin-help-browser")
  set(CPACK_DEBIAN_BROWSER_PACKAGE_NAME tavrin-help-browser)
  set(CPACK_DEBIAN_BROWSER_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_BROWSER_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_BROWSER_DESCRIPTION
      "help page browser for 青禾八字排盘 (tavrin)\n\
The Qt WebEngine view the window program tavrin shows its help host's\n\
page in, when it is built to name one. Without it the help tab shows the\n\
program's own page in a light rich-text view.")
  # The browser's helper process, loaded by name; the module is of no use without its program.
  set(CPACK_DEBIAN_BROWSER_PACKAGE_DEPENDS "tavrin (= ${PROJECT_VERSION}), libqt6webenginecore6-bin")
endif()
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
if(TARGET tavrin_browser)
  install(FILES cmake/package/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrin-help-browser COMPONENT browser)
endif()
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
