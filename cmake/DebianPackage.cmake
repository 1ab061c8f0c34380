# The Debian package made by `cpack -G DEB` in the build folder: tavrin_<version>_<arch>.deb.
# Its dependencies are the shared libraries the installed programs and modules link (found by
# dpkg-shlibdeps) and what is loaded by name at run time, which no link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(CPACK_PACKAGE_CONTACT "Tavrin <tavrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "青禾八字排盘 eight-characters birth chart (window and command line)")
set(CPACK_PACKAGE_DESCRIPTION
    "Type one line such as 张三 男 1992年12月3日19点 and read the chart: solar and lunar birth\n\
date, the four pillars with the void branches, the jie terms around the birth, the start of\n\
luck and eight luck pillars with the current one marked. The window program is tavrin, the\n\
command line tavrin-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded by name: the fonts the skin's text resolves to (Arial's metric twin, a Simplified
# Chinese face), the browser's helper process and the X11 platform plugin (only recommended by Qt GUI).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-wqy-microhei, libqt6webenginecore6-bin, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
