# What `cmake --install` puts in place: the programs, the manual page, the documentation and
# the entry that shows the reminder window at a graphical login.
include(GNUInstallDirs)

install(TARGETS kalendic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop window is a program of its own, started by `kalendic //GUI`.
if(TARGET kalendic-gui)
  install(TARGETS kalendic-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages and changelogs are installed compressed, without a time stamp in the header so
# that the same source gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(kalendici_compressed_file source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(installed_dir ${CMAKE_BINARY_DIR}/installed)
file(MAKE_DIRECTORY ${installed_dir})
kalendici_compressed_file(${PROJECT_SOURCE_DIR}/doc/kalendic.1 ${installed_dir}/kalendic.1.gz)
add_custom_target(kalendici_installed_files ALL DEPENDS ${installed_dir}/kalendic.1.gz)
install(FILES ${installed_dir}/kalendic.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
