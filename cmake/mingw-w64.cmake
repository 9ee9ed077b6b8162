# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which the
# C++ standard library's threads and GoogleTest need), and runs the built programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

# Headers, libraries and pkg-config files come from the mingw tree only, so nothing of the
# host's (SDL2 above all) is found for a Windows program.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/${mingw_target}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} /)

# Everything static: Wine has no mingw runtime DLLs, and a program missing one exits 53 without
# a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Built programs and tests run through Wine, in a prefix of the build's own. Their standard error
# is only read by a person, so it carries Wine's error messages too: a program that Wine fails to
# start says why.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine
  --wine-errors)
