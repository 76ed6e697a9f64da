# The release archive for Windows, kalendici-VERSION-windows-x64.zip in KALENDICI_ARCHIVE_DIR
# (the build folder unless told): the programs, SDL2.dll, the font with its licence, the
# licence and a README for Windows users, in one folder of the archive's name. Made by the
# target kalendici_windows_archive (scripts/build-windows.sh also checks the DLLs it needs).
set(KALENDICI_ARCHIVE_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the Windows release archive is written")
set(archive_name kalendici-${KALENDICI_VERSION}-windows-x64)
set(archive_stage ${CMAKE_BINARY_DIR}/archive)
set(archive_folder ${archive_stage}/${archive_name})
set(archive_file ${KALENDICI_ARCHIVE_DIR}/${archive_name}.zip)

set(archive_copies
  COMMAND ${CMAKE_COMMAND} -E copy ${KALENDICI_SHIPPED_FONT} ${KALENDICI_SHIPPED_FONT_LICENCE} ${archive_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${archive_folder}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/copyright ${archive_folder}/COPYRIGHT.txt)
set(archive_depends kalendici_windows_font)
# The programs and the DLL without their symbols, as a release has them.
set(archive_binaries)
if(TARGET SDL2::SDL2)
  list(APPEND archive_binaries SDL2::SDL2)
endif()
foreach(program IN ITEMS kalendic kalendic-gui kalendici)
  if(TARGET ${program})
    list(APPEND archive_binaries ${program})
    list(APPEND archive_depends ${program})
  endif()
endforeach()
foreach(binary IN LISTS archive_binaries)
  list(APPEND archive_copies
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${archive_folder}/$<TARGET_FILE_NAME:${binary}> $<TARGET_FILE:${binary}>)
endforeach()

add_custom_target(kalendici_windows_archive
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${archive_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_folder} ${KALENDICI_ARCHIVE_DIR}
  ${archive_copies}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${archive_file}
  COMMAND ${CMAKE_COMMAND} -E chdir ${archive_stage} ${CMAKE_COMMAND} -E tar cf ${archive_file} --format=zip
    ${archive_name}
  DEPENDS ${archive_depends}
  COMMENT "The Windows release archive ${archive_file}"
  VERBATIM)
