# The compiler cache and the linker.
#
# ccache: paths are taken relative to the checkout (base_dir, the file-prefix
# map, no folder in the hash), so a fresh clone in another folder compiles from
# the cache of an earlier one; files that include a header generated moments
# before (moc, rcc) are still cached; the inode cache keeps the hash of each
# header instead of hashing it again for every file that includes it.
# -DLMW_NO_CCACHE=ON builds without the cache (to time the compiler itself).
#
# Precompiled headers (LMW_PCH, cmake/LmwLibrary.cmake) stay cacheable: the
# cache may ignore the defines and time macros a compiled header holds, and
# -fpch-preprocess keeps the header in use when the cache preprocesses a file.
# A fresh clone gets the compiled header itself from the cache, so the files
# that use it hit too.
option(LMW_PCH "Precompiled Qt and gtest headers for window libraries and tests" ON)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT LMW_NO_CCACHE)
  set(_sloppiness include_file_mtime,include_file_ctime)
  if(LMW_PCH)
    string(APPEND _sloppiness ,pch_defines,time_macros)
    add_compile_options(-fpch-preprocess)
  endif()
  set(_launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=${_sloppiness}
      CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
# Debug information and __FILE__ name files relative to the checkout.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Debug information of RelWithDebInfo builds: line tables only (-g1). Full
# information (-g) costs a quarter more compile time and five times the object
# size, for locals and types in the debugger; backtraces name functions, files
# and lines either way. -DLMW_FULL_DEBUG=ON brings full -g back.
option(LMW_FULL_DEBUG "Full debug information (-g) instead of line tables (-g1)" OFF)
if(NOT LMW_FULL_DEBUG)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# mold links much faster than ld.bfd; lld is the second choice.
find_program(MOLD_PROGRAM mold)
find_program(LLD_PROGRAM ld.lld)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
elseif(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Optimisation of the libraries and the program: -O2, or -O1 where a build is
# made to run the tests once (CI: -DLMW_OPT=1). The back end's -O2 passes take
# about a third of a library file's compile time beyond -O1, which on two
# cores is the difference between a cold CI run within its time and not; the
# program a user runs and the benchmarks are built at -O2. Test code is -Og
# either way (cmake/LmwLibrary.cmake).
set(LMW_OPT 2 CACHE STRING "Optimisation level of the libraries and the program: 2, or 1 for a test-only build")
if(LMW_OPT STREQUAL "1")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-O1>)
  if(LMW_BENCH)
    message(WARNING "lmw: benchmarks built at -O1 measure another program than the one users run")
  endif()
elseif(NOT LMW_OPT STREQUAL "2")
  message(FATAL_ERROR "lmw: LMW_OPT is 1 or 2, not ${LMW_OPT}")
endif()
