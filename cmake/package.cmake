# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build folder
# (scripts/package does it for the release build) writes caromin_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME caromin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Caromin developers")
set(CPACK_PACKAGE_CONTACT "${CAROMIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CAROMIN_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aiming assistant for online pool")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Caromin runs beside a pool game as a few small windows that stay on top.\n"
  "Calibrate the table once by pointing at it, then hover over the balls and type\n"
  "a short digit sequence: the mouse pointer glides to the ghost-ball aim point\n"
  "and is held there. Comes with caromin-table, a practice table to try it on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool used beside games, not a game: no program in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, ICU, xcb), found by dpkg-shlibdeps; a CJK font for
# the Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
