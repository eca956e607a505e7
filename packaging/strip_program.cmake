# Strips every ELF file (the game, its tools, the card library) in the
# installed program folder QUONDER_STRIP_DIR with QUONDER_STRIP.
file(GLOB files LIST_DIRECTORIES false "${QUONDER_STRIP_DIR}/*")
foreach(f IN LISTS files)
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${QUONDER_STRIP}" --strip-unneeded
                            --remove-section=.comment --remove-section=.note "${f}"
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "could not strip ${f}")
    endif()
  endif()
endforeach()
