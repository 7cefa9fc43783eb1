# Compiles through ccache where it is installed. Paths below the source folder are hashed relative
# to it and the working folder is left out of the hash, so a clone in another folder (CI's) reuses
# what a build of the same commit in the working tree stored. Precompiled headers are cached
# like objects (ccache then needs the sloppiness below), and the hashes of the large header files
# are remembered by inode. The cache lives in ccache's own folder in the user's cache folder;
# `ccache -C` clears it.
option(KOLVEXA_CCACHE "Compile through ccache when it is installed" ON)
if(KOLVEXA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(KOLVEXA_CCACHE_PROGRAM ccache)
    if(KOLVEXA_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            CCACHE_INODECACHE=true ${KOLVEXA_CCACHE_PROGRAM})
    endif()
endif()
