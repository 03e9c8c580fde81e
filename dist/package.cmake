# The Debian package: `cpack -G DEB` in the build folder writes
# quillo_VERSION_amd64.deb of what `cmake --install` lays out under /usr.
# Its dependencies are worked out by dpkg-shlibdeps from the libraries the
# program and the tools link, plus the Japanese font and a General MIDI
# soundfont, which it finds at runtime. dist/deb_finish.cmake puts in what
# Debian wants of a package beside the installed files (the programs
# without their .comment section, the man pages compressed, the changelog)
# just before the files are packed.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "quillo developers <quillo@example.org>")
set(CPACK_PACKAGE_VENDOR "quillo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for Japanese visual-novel games of an old Windows engine")
set(CPACK_PACKAGE_DESCRIPTION
    "quillo plays Japanese visual-novel adventure games written for an old
32-bit Windows engine: 640x480, scenario scripts in Shift-JIS that mix story
text with commands, pictures in the engine's own X256 format, music, voices,
choice menus, a title menu and five save slots. Players who own such a
game's data can play it on a modern machine as it was; authors can write new
scripts for it with the tools x256 (pictures) and staffdat (the staff roll),
and check them with quillo --lint.

A small demo game of its own comes with it, in /usr/share/games/quillo/demo:
five short tales with music, voices and a staff roll.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_finish.cmake)
# Read by deb_finish.cmake when cpack runs.
set(CPACK_QUILLO_DIST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_QUILLO_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_QUILLO_MAN_DIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_QUILLO_STRIP ${CMAKE_STRIP})
set(CPACK_QUILLO_PROGRAMS ${QUILLO_GAMES_DIR}/quillo ${CMAKE_INSTALL_BINDIR}/x256 ${CMAKE_INSTALL_BINDIR}/staffdat)
include(CPack)
