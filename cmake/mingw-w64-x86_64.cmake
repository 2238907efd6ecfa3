# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RETINUE_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER ${RETINUE_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${RETINUE_MINGW_TRIPLE}-windres REQUIRED)  # the version resource
find_program(CMAKE_DLLTOOL ${RETINUE_MINGW_TRIPLE}-dlltool REQUIRED)

# headers and libraries come from the MinGW-w64 tree only, programs from the build machine
set(CMAKE_FIND_ROOT_PATH /usr/${RETINUE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
