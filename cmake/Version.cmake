# KALENDICI_VERSION ("1.1") and KALENDICI_PACKAGE_RELEASE ("1"), from the heading of the
# packaged changelog's latest entry: the Debian package and the Windows archive carry them.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_heading LIMIT_COUNT 1)
if(NOT changelog_heading MATCHES "^kalendici \\(([0-9.]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry for kalendici: ${changelog_heading}")
endif()
set(KALENDICI_VERSION ${CMAKE_MATCH_1})
set(KALENDICI_PACKAGE_RELEASE ${CMAKE_MATCH_2})
