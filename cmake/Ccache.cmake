# Reuse object files across clean builds when ccache is installed: JUCE's
# modules are the bulk of a build and rarely change. Paths are taken relative
# to the checkout and the build folder is left out of the hash, so clones and
# worktrees at other paths share the cache; the sloppiness lets units that use
# a precompiled header be cached too.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(_ccache_launcher env
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
endif()
