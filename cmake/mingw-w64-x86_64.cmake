# Cross-building for 64-bit Windows 10 and later with Debian's mingw-w64 (the compilers with
# POSIX threads, which the C++ library's std::thread and std::mutex need):
#   cmake -S . -B build/windows/kalendici -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKALENDICI_WINDOWS_DEPS=build/windows/deps/prefix
# KALENDICI_WINDOWS_DEPS is where the libraries built for Windows are installed
# (scripts/windows-deps.sh makes it); it is searched beside the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kalendici_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kalendici_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kalendici_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${kalendici_mingw_triple}-windres)

# Windows 10 is the oldest system the programs call into.
set(kalendici_windows_version "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")
set(CMAKE_C_FLAGS_INIT "${kalendici_windows_version}")
set(CMAKE_CXX_FLAGS_INIT "${kalendici_windows_version}")
# The compiler's own runtime (libgcc, libstdc++, winpthreads) is linked into each program and
# DLL, so that a Windows machine needs no DLL of this machine's; the system's DLLs are still
# linked through their import libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# The libraries are searched for only among those built for Windows (ours first, then the
# compiler's), the programs the build runs only on this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${kalendici_mingw_triple})
if(KALENDICI_WINDOWS_DEPS)
  get_filename_component(kalendici_windows_deps "${KALENDICI_WINDOWS_DEPS}" ABSOLUTE)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${kalendici_windows_deps}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
