# The Debian package: `cpack -G DEB` in the build folder makes
# quonder_<version>_<arch>.deb from what `cmake --install` puts under /usr.
set(CPACK_PACKAGE_NAME quonder)
set(CPACK_PACKAGE_VENDOR "Quonder developers")
set(CPACK_PACKAGE_CONTACT "Quonder developers <quonder@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game Kvip against the computer")
set(CPACK_PACKAGE_DESCRIPTION [=[Quonder plays Kvip, a fishing card game for two with one deck. Each side
holds four cards and plays one a turn onto a face-up pile; a card of the
same rank as the top card, or any Jack, takes the whole pile, and taking a
lone card is a kvip worth ten points.

Matches run to 101, 201 or 501 points. The game saves and loads matches,
keeps a table of best results, shows the points of every round, and speaks
English and Serbian.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian_games_dir.cmake")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries from the binaries (the sound server's client, libpulse0, among
# them); the Qt plugins the game loads (X11 platform, icon images) ship in
# libqt6gui6, which those bring in. The table font is Wine's Tahoma.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
