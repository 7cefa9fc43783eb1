# Compiles through ccache where it is installed. Paths below the source folder are hashed relative
# to it and the working folder is left out of the hash, so a clone in another folder (CI's) reuses
# what a build of the same commit in the working tree stored. In depend mode a miss costs only the
# compile: ccache takes the headers from the compiler's dependency file instead of running the
# preprocessor first. The cache lives in ccache's own folder in the user's cache folder; `ccache
# -C` clears it.
option(KOLVEXA_CCACHE "Compile through ccache when it is installed" ON)
if(KOLVEXA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(KOLVEXA_CCACHE_PROGRAM ccache)
    if(KOLVEXA_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
            CCACHE_DEPEND=true ${KOLVEXA_CCACHE_PROGRAM})
    endif()
endif()
