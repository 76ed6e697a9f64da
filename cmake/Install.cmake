# What `cmake --install` puts in place: the programs, the manual page, the documentation, the
# icon and the entry that shows the reminder window at a graphical login.
include(GNUInstallDirs)

install(TARGETS kalendic kalendici RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop window is a program of its own, started by `kalendic //GUI`.
if(TARGET kalendic-gui)
  install(TARGETS kalendic-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(installed_dir ${CMAKE_BINARY_DIR}/installed)
file(MAKE_DIRECTORY ${installed_dir})

# The desktop's entries run one wrapper, on the user's table in ~/.local/share/kalendici: the
# application menu's entry opens the entry mode in the window there (making the folder), its
# action the reminder; at a graphical login the autostart entry starts the window only for a
# user who keeps a table.
set(KALENDICI_AUTOSTART_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart)
configure_file(packaging/kalendici-window.in ${installed_dir}/kalendici-window @ONLY)
install(PROGRAMS ${installed_dir}/kalendici-window DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kalendici)
configure_file(packaging/kalendici.desktop.in ${installed_dir}/autostart/kalendici.desktop @ONLY)
install(FILES ${installed_dir}/autostart/kalendici.desktop DESTINATION ${KALENDICI_AUTOSTART_DIR})
configure_file(packaging/kalendici-menu.desktop.in ${installed_dir}/applications/kalendici.desktop @ONLY)
install(FILES ${installed_dir}/applications/kalendici.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres show of the program (AppStream).
install(FILES packaging/org.example.kalendici.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The program's icon at the sizes of the desktop's icon theme, drawn by the program itself at
# build time (kalendici-icons: the reminder's panel in miniature, by the pixel renderer).
set(KALENDICI_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files "")
foreach(size IN LISTS KALENDICI_ICON_SIZES)
  list(APPEND icon_files ${installed_dir}/icons/${size}x${size}/apps/kalendici.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND kalendici-icons ${installed_dir}/icons ${KALENDICI_ICON_SIZES}
  DEPENDS kalendici-icons
  VERBATIM)
add_custom_target(kalendici_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${installed_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page and the packaged changelog are installed compressed, without a time stamp in
# the header, so that the same source gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(kalendici_compressed_file source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

# The manual pages name the installed paths of the desktop's entries.
configure_file(doc/kalendic.1 ${installed_dir}/kalendic.1 @ONLY)
kalendici_compressed_file(${installed_dir}/kalendic.1 ${installed_dir}/kalendic.1.gz)
add_custom_target(kalendici_manual_page ALL DEPENDS ${installed_dir}/kalendic.1.gz)
install(FILES ${installed_dir}/kalendic.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(doc/kalendici.1 ${installed_dir}/kalendici.1 @ONLY)
kalendici_compressed_file(${installed_dir}/kalendici.1 ${installed_dir}/kalendici.1.gz)
add_custom_target(kalendici_companion_manual_page ALL DEPENDS ${installed_dir}/kalendici.1.gz)
install(FILES ${installed_dir}/kalendici.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET kalendic-gui)
  # The window program's page is the program's own.
  file(CREATE_LINK kalendic.1.gz ${installed_dir}/kalendic-gui.1.gz SYMBOLIC)
  install(FILES ${installed_dir}/kalendic-gui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The users' README (what the program does and how it is set up), not the developers' one.
install(FILES doc/README.user.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
