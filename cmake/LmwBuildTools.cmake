# The compiler cache and the linker.
#
# ccache: paths are taken relative to the checkout (base_dir, the file-prefix
# map, no folder in the hash), so a fresh clone in another folder compiles from
# the cache of an earlier one; files that include a header generated moments
# before (moc, rcc) are still cached; the inode cache keeps the hash of each
# header instead of hashing it again for every file that includes it.
# -DLMW_NO_CCACHE=ON builds without the cache (to time the compiler itself).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT LMW_NO_CCACHE)
  set(_launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
# Debug information and __FILE__ name files relative to the checkout.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# mold links much faster than ld.bfd; lld is the second choice.
find_program(MOLD_PROGRAM mold)
find_program(LLD_PROGRAM ld.lld)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
elseif(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()
