# The Debian package, made by `cpack -G DEB` in a build configured with the /usr prefix
# (scripts/package.sh). Its version is the one of the packaged changelog's latest entry.
set(CPACK_PACKAGE_NAME kalendici)
set(CPACK_PACKAGE_VERSION ${KALENDICI_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KALENDICI_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Kalendici <kalendici@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen birthday reminder for the login")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kalendici shows, on an 80x25 text screen, today's date in Croatian, who has a
birthday today and who has one in the next days, each with the age reached.
Run at login, it stays for 12 seconds at most. Its entry mode (kalendic /U)
finds, adds and deletes people in a dBASE III table, Kalendic.dbf, which other
dBASE programs read and write as well.

An autostart entry shows the reminder in a desktop window at a graphical login,
to each user who keeps a table in ~/.local/share/kalendici.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The standard 8x16 font of the window and the PNG images, read at run time; the libraries'
# packages come from dpkg-shlibdeps and are added to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux | unifont")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog under the name Debian gives a packaged one, and lintian's overrides.
kalendici_compressed_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${installed_dir}/changelog.Debian.gz)
add_custom_target(kalendici_changelog ALL DEPENDS ${installed_dir}/changelog.Debian.gz)
install(FILES ${installed_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME kalendici)

# The autostart entry lives in /etc: a local change to it survives an upgrade.
set(conffiles ${installed_dir}/conffiles)
file(WRITE ${conffiles} "${KALENDICI_AUTOSTART_DIR}/kalendici.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${conffiles})
set(CPACK_GENERATOR DEB)
include(CPack)
