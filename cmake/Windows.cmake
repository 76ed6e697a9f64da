# The Windows build (cross-built with cmake/mingw-w64-x86_64.cmake; scripts/build-windows.sh).

# Programs, tests and DLLs in one folder, as in the release archive: each finds SDL2.dll and
# the font beside it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The standard font Windows lacks, from Debian's unifont package (GNU Unifont, whose licence
# allows shipping it); the build copies it, so no font bitmaps live in the repository.
set(KALENDICI_WINDOWS_FONT /usr/share/unifont/unifont.hex CACHE FILEPATH "The font shipped beside the programs")
set(KALENDICI_WINDOWS_FONT_LICENCE /usr/share/doc/unifont/copyright CACHE FILEPATH "The font's licence")
foreach(file IN ITEMS ${KALENDICI_WINDOWS_FONT} ${KALENDICI_WINDOWS_FONT_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: apt-get install unifont")
  endif()
endforeach()
set(KALENDICI_SHIPPED_FONT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/unifont.hex)
set(KALENDICI_SHIPPED_FONT_LICENCE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/unifont-copyright.txt)
add_custom_command(OUTPUT ${KALENDICI_SHIPPED_FONT} ${KALENDICI_SHIPPED_FONT_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E copy ${KALENDICI_WINDOWS_FONT} ${KALENDICI_SHIPPED_FONT}
  COMMAND ${CMAKE_COMMAND} -E copy ${KALENDICI_WINDOWS_FONT_LICENCE} ${KALENDICI_SHIPPED_FONT_LICENCE}
  DEPENDS ${KALENDICI_WINDOWS_FONT} ${KALENDICI_WINDOWS_FONT_LICENCE}
  VERBATIM)
add_custom_target(kalendici_windows_font ALL DEPENDS ${KALENDICI_SHIPPED_FONT} ${KALENDICI_SHIPPED_FONT_LICENCE})

# SDL2.dll beside the programs, the one DLL they need that Windows does not have.
if(TARGET SDL2::SDL2)
  add_custom_target(kalendici_windows_sdl ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2> ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    VERBATIM)
endif()

# The programs declare Windows 10 and UTF-8 as their code page: their arguments and every
# narrow text the system hands them are UTF-8, as on a POSIX system.
enable_language(RC)
set(KALENDICI_WINDOWS_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/kalendici.rc)

# The tests run under Wine, in a Wine prefix of this build folder's own (scripts/test-windows.sh
# makes it once), its debugging output off; no display is needed but for the window's tests.
find_program(KALENDICI_WINE wine)
if(KALENDICI_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
    ${KALENDICI_WINE})
endif()
