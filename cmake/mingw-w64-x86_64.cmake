# Cross build for 64-bit Windows with mingw-w64 (Debian: g++-mingw-w64-x86-64-posix). The
# posix-threads variant is the one whose standard library has std::thread and std::mutex.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKAVOS_WINDOW=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KAVOS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAVOS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAVOS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KAVOS_MINGW_TRIPLE}-windres)

# Libraries and packages come from the cross toolchain's own tree, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KAVOS_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the test executables under Wine (Debian keeps wine64 out of the PATH).
find_program(KAVOS_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(KAVOS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVOS_WINE64})
endif()
