# Cross-compiles Caromin for 64-bit Windows with Debian's MinGW-w64 (the posix thread model,
# which std::thread and GoogleTest need). The executables link libstdc++, libgcc and
# winpthreads statically: one caromin.exe that needs only the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CAROMIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CAROMIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CAROMIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CAROMIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CAROMIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run the Windows programs under wine, in a prefix of the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/win32/wine_run.sh
                                  ${CMAKE_BINARY_DIR}/wine)
