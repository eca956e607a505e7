# Run by CPack on the staged package: Debian keeps the commands of games in
# /usr/games, which is on every user's PATH. The launcher finds the program
# folder relative to itself, and ../lib/quonder is the same from there.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/quonder" "${usr}/games/quonder")
file(GLOB others "${usr}/bin/*")
if(NOT others)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
