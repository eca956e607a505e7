# Installs the build into a fresh prefix and checks that everything the game
# needs lands where the launcher looks for it.
file(REMOVE_RECURSE "${PREFIX}")
# What a killed save leaves in the program folder stays out of the install.
set(cut_short "${BUILT_PROGRAM_DIR}/.HighScores.dat.new-0c7a1e2d")
file(WRITE "${cut_short}" "a save cut short")
set(lock "${BUILT_PROGRAM_DIR}/.Quonder.lock")
set(lock_was_there FALSE)
if(EXISTS "${lock}")
  set(lock_was_there TRUE)
else()
  file(WRITE "${lock}" "")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
file(REMOVE "${cut_short}")
if(NOT lock_was_there)
  file(REMOVE "${lock}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
# The sound cues, as the cue table names them (comma-separated).
string(REPLACE "," ";" wave_names "${WAVE_NAMES}")
if(NOT wave_names)
  message(FATAL_ERROR "no sound cues named (WAVE_NAMES)")
endif()
set(waves "")
foreach(name ${wave_names})
  list(APPEND waves "${PROGRAM_DIR}/${name}")
endforeach()
foreach(f
    "${BINDIR}/quonder"
    "${PROGRAM_DIR}/quonder" "${PROGRAM_DIR}/libcards32.so" ${waves} "${PROGRAM_DIR}/Pehar32x32.ico"
    "${DATADIR}/applications/io.github.quonder.Quonder.desktop"
    "${DATADIR}/metainfo/io.github.quonder.Quonder.metainfo.xml"
    "${DATADIR}/icons/hicolor/48x48/apps/quonder.png"
    "${DATADIR}/icons/hicolor/scalable/apps/quonder.svg")
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
foreach(f "${PROGRAM_DIR}/Quonder.ini" "${PROGRAM_DIR}/HighScores.dat"
    "${PROGRAM_DIR}/.HighScores.dat.new-0c7a1e2d" "${PROGRAM_DIR}/.Quonder.lock")
  if(EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "installed a player's file: ${f}")
  endif()
endforeach()
# The launcher finds the game relative to itself.
file(READ "${PREFIX}/${BINDIR}/quonder" launcher)
file(RELATIVE_PATH rel "/${BINDIR}" "/${PROGRAM_DIR}")
string(FIND "${launcher}" "/${rel}/quonder" at)
if(at EQUAL -1)
  message(FATAL_ERROR "launcher does not point at ${rel}/quonder")
endif()
