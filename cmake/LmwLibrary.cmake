# One call declares a library of the program: every source below its folder
# (a ui/ subfolder is a library of its own), the project's include root and
# warnings.
#
# Window libraries and test programs use precompiled headers (lmw_pch below).
#
#   lmw_library(NAME common    DIR src/common    DEPS Qt6::Core ...)
#   lmw_library(NAME common_ui DIR src/common/ui DEPS Qt6::Widgets lmw_common ...)
#
# The library's layer comes from cmake/layers.txt; a dependency on a library
# of a higher layer, on a folder of its own layer that the table's "uses"
# lines do not name for it, and a core library (outside ui/) linking a window
# library or a widget module, stop the configuration. Every link of a library
# is in its call: extra source folders come with SOURCES, resource files
# (.qrc, compiled in) with RESOURCES, both relative to the checkout.

set(LMW_LAYERS_FILE ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LMW_LAYERS_FILE})

# Reads the layer table once: LMW_LAYER_OF_<folder> = index, "alone" folders
# get the index -1.
function(lmw_read_layers)
  file(STRINGS ${LMW_LAYERS_FILE} _lines)
  set(_index 0)
  set(_folders "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*$" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    # "uses folder: folder ...": what a feature folder may use of its layer.
    if(_line MATCHES "^uses ([a-z_/*]+):(.*)$")
      set(_key ${CMAKE_MATCH_1})
      string(STRIP "${CMAKE_MATCH_2}" _list)
      string(REPLACE " " ";" _list "${_list}")
      string(MAKE_C_IDENTIFIER "${_key}" _id)
      set_property(GLOBAL APPEND PROPERTY LMW_USES_KEYS ${_key})
      set_property(GLOBAL APPEND PROPERTY LMW_USES_OF_${_id} ${_list})
      continue()
    endif()
    # The storage mode's readers and the circles left are the include
    # check's rules alone.
    if(_line MATCHES "^(mode-names|mode-readers|circle):")
      continue()
    endif()
    string(REGEX MATCH "^([a-z]+):(.*)$" _m "${_line}")
    set(_name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" _list)
    string(REPLACE " " ";" _list "${_list}")
    if(_name STREQUAL "windows")
      continue()
    endif()
    foreach(_f IN LISTS _list)
      if(_f STREQUAL "")
        continue()
      endif()
      if(_name STREQUAL "alone")
        set_property(GLOBAL PROPERTY LMW_LAYER_OF_${_f} -1)
      else()
        set_property(GLOBAL PROPERTY LMW_LAYER_OF_${_f} ${_index})
      endif()
      list(APPEND _folders ${_f})
    endforeach()
    if(NOT _name STREQUAL "alone")
      set_property(GLOBAL PROPERTY LMW_LAYER_NAME_${_index} ${_name})
      math(EXPR _index "${_index} + 1")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LMW_LAYER_FOLDERS ${_folders})
endfunction()
lmw_read_layers()

# The layer index of a folder below src/ (reports/sales matches reports/*),
# and whether the folder is a window folder (has a ui component).
function(lmw_layer_of dir out_layer out_ui)
  set(_out_folder ${ARGV3})
  string(REGEX REPLACE "^src/" "" _rel "${dir}")
  get_property(_folders GLOBAL PROPERTY LMW_LAYER_FOLDERS)
  set(_best "")
  set(_best_len 0)
  foreach(_f IN LISTS _folders)
    string(REGEX REPLACE "/\\*$" "" _base "${_f}")
    if(_f MATCHES "/\\*$")
      string(REGEX MATCH "^${_base}/[^/]+" _hit "${_rel}")
    elseif(_rel STREQUAL _base OR _rel MATCHES "^${_base}/")
      set(_hit ${_base})
    else()
      set(_hit "")
    endif()
    string(LENGTH "${_hit}" _len)
    if(_hit AND _len GREATER _best_len)
      set(_best ${_f})
      set(_best_hit ${_hit})
      set(_best_len ${_len})
    endif()
  endforeach()
  if(_best STREQUAL "")
    message(FATAL_ERROR "lmw: folder ${dir} is not in cmake/layers.txt")
  endif()
  get_property(_layer GLOBAL PROPERTY LMW_LAYER_OF_${_best})
  set(${out_layer} ${_layer} PARENT_SCOPE)
  if(_out_folder)
    set(${_out_folder} ${_best_hit} PARENT_SCOPE)
  endif()
  if(_rel MATCHES "(^|/)ui(/|$)")
    set(${out_ui} TRUE PARENT_SCOPE)
  else()
    set(${out_ui} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A "uses" folder pattern as a regular expression over a path below src/:
# "reports/*" matches reports/stock and everything below it.
function(lmw_uses_regex pattern out)
  string(REPLACE "*" "[^/]+" _re "${pattern}")
  set(${out} "^${_re}(/|$)" PARENT_SCOPE)
endfunction()

# Whether the table's "uses" lines govern a layer: some line names a folder of it.
function(lmw_layer_has_uses layer out)
  get_property(_keys GLOBAL PROPERTY LMW_USES_KEYS)
  set(_has FALSE)
  foreach(_k IN LISTS _keys)
    string(REPLACE "*" "any" _probe "${_k}")
    lmw_layer_of(src/${_probe} _kl _ku)
    if(_kl EQUAL layer)
      set(_has TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${_has} PARENT_SCOPE)
endfunction()

# Whether the library folder rel (below src/) may use the folder other of its layer.
function(lmw_folder_uses rel other out)
  get_property(_keys GLOBAL PROPERTY LMW_USES_KEYS)
  set(_ok FALSE)
  foreach(_k IN LISTS _keys)
    lmw_uses_regex("${_k}" _kre)
    if(NOT rel MATCHES "${_kre}")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${_k}" _id)
    get_property(_targets GLOBAL PROPERTY LMW_USES_OF_${_id})
    foreach(_t IN LISTS _targets)
      string(REPLACE "*" "[^/]+" _tre "${_t}")
      if(other MATCHES "^${_tre}$")
        set(_ok TRUE)
      endif()
    endforeach()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

option(LMW_UNITY "Compile each library and test program in batches of files (unity build)" ON)
# Measured on a sample of libraries and test programs: batches of 16 cost a
# core library and a test program 15% less CPU than batches of 8; a window
# library's files are heavy on their own and gain nothing past 8, where a
# batch still rebuilds in about 15 seconds after a change.
set(LMW_UNITY_BATCH 16 CACHE STRING "Files per unity batch of a core library (1: no batches)")
set(LMW_UNITY_BATCH_UI 8 CACHE STRING "Files per unity batch of a window library")
set(LMW_UNITY_BATCH_TEST 16 CACHE STRING "Files per unity batch of a test program")

set(LMW_WIDGET_MODULES Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::OpenGLWidgets)

function(lmw_library)
  cmake_parse_arguments(L "" "NAME;DIR" "DEPS;SOURCES;RESOURCES" ${ARGN})
  set(_target lmw_${L_NAME})
  lmw_layer_of(${L_DIR} _layer _ui _folder)
  string(REGEX REPLACE "^src/" "" _rel "${L_DIR}")
  lmw_layer_has_uses(${_layer} _uses_rule)
  set_property(GLOBAL PROPERTY LMW_LIB_LAYER_${_target} ${_layer})
  set_property(GLOBAL PROPERTY LMW_LIB_UI_${_target} ${_ui})
  set_property(GLOBAL PROPERTY LMW_LIB_FOLDER_${_target} ${_folder})
  foreach(_d IN LISTS L_DEPS)
    if(_d MATCHES "^lmw_")
      get_property(_dl GLOBAL PROPERTY LMW_LIB_LAYER_${_d})
      get_property(_du GLOBAL PROPERTY LMW_LIB_UI_${_d})
      if("${_dl}" STREQUAL "")
        message(FATAL_ERROR "lmw: ${_target} links ${_d}, which is declared after it (libraries are declared lowest layer first)")
      endif()
      if(_layer EQUAL -1 OR _dl EQUAL -1)
        message(FATAL_ERROR "lmw: ${_target} links ${_d} across a separate folder")
      endif()
      if(_dl GREATER _layer)
        message(FATAL_ERROR "lmw: ${_target} links ${_d} of a higher layer")
      endif()
      get_property(_df GLOBAL PROPERTY LMW_LIB_FOLDER_${_d})
      if(_uses_rule AND _dl EQUAL _layer AND NOT _df STREQUAL _folder)
        lmw_folder_uses("${_rel}" "${_df}" _may)
        if(NOT _may)
          message(FATAL_ERROR "lmw: ${_target} links ${_d}, but cmake/layers.txt has no \"uses\" line letting ${_rel} use ${_df}")
        endif()
      endif()
      if(_du AND NOT _ui)
        message(FATAL_ERROR "lmw: core library ${_target} links the window library ${_d}")
      endif()
    elseif(NOT _ui AND _d IN_LIST LMW_WIDGET_MODULES)
      message(FATAL_ERROR "lmw: core library ${_target} links ${_d}; windows belong in a ui/ library")
    endif()
  endforeach()

  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp")
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_DIR}/*.h")
  if(NOT _ui)
    list(FILTER _cpp EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${L_DIR}/(.*/)?ui/")
    list(FILTER _hdr EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${L_DIR}/(.*/)?ui/")
  endif()
  foreach(_extra IN LISTS L_SOURCES)
    file(GLOB _extra_cpp CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${_extra}/*.cpp")
    file(GLOB _extra_hdr CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${_extra}/*.h")
    list(APPEND _cpp ${_extra_cpp})
    list(APPEND _hdr ${_extra_hdr})
  endforeach()
  if(NOT _cpp)
    return()
  endif()
  set(_res "")
  foreach(_r IN LISTS L_RESOURCES)
    list(APPEND _res ${CMAKE_SOURCE_DIR}/${_r})
  endforeach()
  add_library(${_target} STATIC ${_cpp} ${_hdr} ${_res})
  if(_res)
    set_target_properties(${_target} PROPERTIES AUTORCC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  endif()
  target_include_directories(${_target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  lmw_link_optional(${_target} PUBLIC ${L_DEPS})
  lmw_warnings(${_target})
  lmw_automoc(${_target} "${_hdr}")
  if(_ui)
    lmw_pch(${_target} ui)
    lmw_unity(${_target} ${LMW_UNITY_BATCH_UI})
  else()
    lmw_unity(${_target} ${LMW_UNITY_BATCH})
  endif()
endfunction()

# Precompiled headers (LMW_PCH, on by default): the Qt and gtest headers most
# files of a window library or a test program include, parsed once. All window
# libraries share one compiled header and all test programs another (each is
# some 200 MB: one per target would not fit a small disk nor the compiler
# cache). Every file still includes what it uses, so a plain build
# (-DLMW_PCH=OFF) catches a missing include.
set(LMW_PCH_QT_HEADERS <QString> <QStringList> <QByteArray> <QFile> <QFileInfo> <QDir> <QDate>
    <QDateTime> <QVariant>)
set(LMW_PCH_UI_HEADERS ${LMW_PCH_QT_HEADERS} <QWidget> <QDialog> <QAction> <QMenu> <QPushButton>
    <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QLabel> <QLineEdit> <QComboBox> <QCheckBox>
    <QTabWidget> <QTableWidget> <QHeaderView> <QPlainTextEdit> <QKeyEvent>)
set(LMW_PCH_TEST_HEADERS <gtest/gtest.h> ${LMW_PCH_UI_HEADERS} <QApplication> <QTemporaryDir>
    <QProcess> <QJsonObject> <QJsonArray> <QJsonDocument>)

# kind is "ui" or "test". The compiled header is made by a target of one empty
# file with the same flags as the targets that use it (the compiler rejects a
# header made with other flags).
function(lmw_pch target kind)
  if(NOT LMW_PCH)
    return()
  endif()
  set(_holder lmw_pch_${kind})
  if(NOT TARGET ${_holder})
    set(_empty ${CMAKE_BINARY_DIR}/pch/${_holder}.cpp)
    if(NOT EXISTS ${_empty})
      file(WRITE ${_empty} "// The compiled header's own unit.\n")
    endif()
    add_library(${_holder} OBJECT ${_empty})
    if(kind STREQUAL "test")
      target_link_libraries(${_holder} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
      lmw_test_flags(${_holder})
      target_precompile_headers(${_holder} PRIVATE ${LMW_PCH_TEST_HEADERS})
    else()
      target_link_libraries(${_holder} PRIVATE Qt6::Widgets)
      lmw_warnings(${_holder})
      target_precompile_headers(${_holder} PRIVATE ${LMW_PCH_UI_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_holder})
endfunction()

# Unity builds: a library's files compile a batch at a time as one unit, so the
# batch parses Qt's headers once instead of once per file. Batches follow the
# sorted file list, so a change to one file rebuilds its batch only. The batch
# files are our own rather than CMake's UNITY_BUILD, whose batches include
# every file by its absolute path: a fresh clone in another folder would then
# miss the compiler cache on every batch; ours name the files relative to the
# build folder. AUTOMOC's mocs_compilation and rcc's output stay units of their
# own, as does a file with compile settings of its own. -DLMW_UNITY=OFF builds
# every file alone, which is what catches a file that lacks an include its
# batch neighbours happen to bring.
function(lmw_unity target size)
  if(LMW_UNITY AND size GREATER 1)
    # At the end of the folder's CMakeLists.txt: by then every source property is set.
    # (a deferred call reads its arguments when it runs: pass them as text).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL lmw_unity_batches [[${target}]] [[${size}]])")
    # A batch's files are all "headers" to the compiler, which then warns of
    # every class that derives from a type of a file-local namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(lmw_unity_batches target size)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_files "")
  foreach(_s IN LISTS _srcs)
    if(NOT _s MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _abs)
    if(NOT _abs MATCHES "^${CMAKE_SOURCE_DIR}/")
      continue()
    endif()
    set(_own FALSE)
    foreach(_p COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(_v ${_abs} ${_p})
      if(_v)
        set(_own TRUE)
      endif()
    endforeach()
    if(NOT _own)
      list(APPEND _files ${_abs})
    endif()
  endforeach()
  list(SORT _files)
  list(LENGTH _files _n)
  if(_n LESS 2)
    return()
  endif()
  set(_out ${CMAKE_BINARY_DIR}/unity/${target})
  file(RELATIVE_PATH _up ${_out} ${CMAKE_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" _up "${_up}")
  set(_batch 0)
  set(_count 0)
  set(_content "")
  set(_batches "")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    list(GET _files ${_i} _f)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
    string(APPEND _content "#include \"${_up}/${_rel}\"\n")
    math(EXPR _count "${_count} + 1")
    if(_count EQUAL size OR _i EQUAL _last)
      # Written only when the list changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${_out}/batch_${_batch}.cpp CONTENT "${_content}" @ONLY)
      list(APPEND _batches ${_out}/batch_${_batch}.cpp)
      math(EXPR _batch "${_batch} + 1")
      set(_count 0)
      set(_content "")
    endif()
  endforeach()
  set_source_files_properties(${_files} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_batches})
endfunction()

# moc runs only for libraries with QObject classes of their own, and never
# waits for the libraries they link: moc needs their headers, not their
# build, so the files of every library compile side by side.
function(lmw_automoc target headers)
  set(_moc FALSE)
  foreach(_h IN LISTS headers)
    file(STRINGS ${_h} _q REGEX "Q_OBJECT|Q_GADGET")
    if(_q)
      set(_moc TRUE)
      break()
    endif()
  endforeach()
  if(_moc)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  endif()
endfunction()

# Links each dependency; a library of our own (lmw_*) only once it exists.
function(lmw_link_optional target scope)
  foreach(_d ${ARGN})
    if(_d MATCHES "^lmw_")
      target_link_libraries(${target} ${scope} $<TARGET_NAME_IF_EXISTS:${_d}>)
    else()
      target_link_libraries(${target} ${scope} ${_d})
    endif()
  endforeach()
endfunction()

function(lmw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Test code is compiled for debugging: -Og compiles a quarter faster than the
# libraries' -O2 and keeps the values a debugger shows (-O0 compiles no faster:
# it hands the back end more code).
# A check macro under a one-line if leaves its else ambiguous; it slipped in
# twice with only a warning to show, so it stops the build.
function(lmw_test_flags target)
  lmw_warnings(${target})
  target_compile_options(${target} PRIVATE -Og -Werror=dangling-else)
endfunction()

# One test program per folder of tests/: every .cpp below it (and below the
# folders SOURCES adds, for a library whose sources span folders), the shared
# test main, and the libraries it names. Each gtest suite is one CTest test
# ("common:NamedLists"), and suites run side by side. Cases named by a gtest
# filter are set apart: EACH ones get a test each (long cases of one suite),
# ALONE ones run with nothing else (RUN_SERIAL: a time limit), LOCK name
# filter ones never run together with another test holding the same lock
# (RESOURCE_LOCK: a resource of the machine). EXCLUDE leaves out subfolders
# that are test programs of their own (tests/exchange/web/cards below
# tests/exchange/web, as src/ has them). COST n starts the program's tests
# before those of less (CTest's COST; a fresh build folder has no times of
# an earlier run): a program of long tests started last would leave the
# other cores idle while it ends.
function(lmw_test)
  cmake_parse_arguments(T "" "NAME;DIR;ALONE;EACH;COST" "DEPS;LOCK;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp"
       "${CMAKE_SOURCE_DIR}/${T_DIR}/*.h")
  foreach(_ex IN LISTS T_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${_ex}/")
  endforeach()
  foreach(_extra IN LISTS T_SOURCES)
    file(GLOB_RECURSE _extra_src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${_extra}/*.cpp"
         "${CMAKE_SOURCE_DIR}/${_extra}/*.h")
    list(APPEND _src ${_extra_src})
  endforeach()
  if(NOT _src)
    return()
  endif()
  set(_target test_${T_NAME})
  add_executable(${_target} ${_src})
  target_link_libraries(${_target} PRIVATE lmw_testsupport GTest::gtest GTest::gmock)
  lmw_link_optional(${_target} PRIVATE ${T_DEPS})
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  lmw_test_flags(${_target})
  lmw_automoc(${_target} "${_src}")
  lmw_pch(${_target} test)
  lmw_unity(${_target} ${LMW_UNITY_BATCH_TEST})
  # One CTest test per gtest suite, listed after each build of the program
  # (cmake/LmwTestSuites.cmake); CTest reads the list when it starts.
  set(_ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${_target}_suites.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_target}_include.cmake)
  string(REPLACE ";" "," _locks "${T_LOCK}")
  add_custom_command(TARGET ${_target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_PROGRAM=${T_NAME} -D TEST_EXECUTABLE=$<TARGET_FILE:${_target}>
            -D TEST_WORKING_DIR=${CMAKE_SOURCE_DIR}/${T_DIR}
            -DLMW_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DLMW_BUILD_DIR=${CMAKE_BINARY_DIR}
            -D CTEST_FILE=${_ctest_file} "-DALONE=${T_ALONE}" "-DEACH=${T_EACH}" "-DLOCKS=${_locks}"
            "-DCOST=${T_COST}"
            -P ${CMAKE_SOURCE_DIR}/cmake/LmwTestSuites.cmake
    BYPRODUCTS ${_ctest_file} VERBATIM)
  file(WRITE ${_include} "if(EXISTS [==[${_ctest_file}]==])\n  include([==[${_ctest_file}]==])\n"
       "else()\n  add_test(${_target}_NOT_BUILT ${_target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
