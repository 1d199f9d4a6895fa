# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 tool chain, POSIX threads flavour
# (std::thread and friends need it; the win32 flavour lacks them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# Libraries, headers and CMake packages come from the MinGW sysroot and from the prefixes listed
# in PUSTAKORA_WINDOWS_PREFIXES (the cross-built Qt, SQLite, GoogleTest); programs from the host.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PUSTAKORA_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${PUSTAKORA_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${PUSTAKORA_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not hand the host's libraries (libsword, say) to the Windows build.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
