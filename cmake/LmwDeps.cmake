# Outside libraries, found once for every library of the program.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Charts Test)
find_package(OpenSSL REQUIRED)
find_package(X11 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
find_path(FBCLIENT_INCLUDE ibase.h REQUIRED)
add_library(lmw::fbclient INTERFACE IMPORTED)
target_link_libraries(lmw::fbclient INTERFACE ${FBCLIENT_LIBRARY})
target_include_directories(lmw::fbclient INTERFACE ${FBCLIENT_INCLUDE})

find_library(ZINT_LIBRARY NAMES zint REQUIRED)
add_library(lmw::barcode_libs INTERFACE IMPORTED)
target_link_libraries(lmw::barcode_libs INTERFACE ${ZINT_LIBRARY} PkgConfig::QRENCODE)

add_library(lmw::office_libs INTERFACE IMPORTED)
target_link_libraries(lmw::office_libs INTERFACE PkgConfig::XLSXWRITER PkgConfig::LIBZIP
                      PkgConfig::FREEXL PkgConfig::LIBDEFLATE pugixml::pugixml ZLIB::ZLIB)

# Qt's test library hands every file that uses it the checkout's folders as
# QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR (for QFINDTESTDATA, which the
# tests do not use). A path in the flags would keep the compiler cache from
# serving another clone, so they are left out.
get_target_property(_qt_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
if(_qt_test_defs)
  list(FILTER _qt_test_defs EXCLUDE REGEX "QT_TESTCASE_(BUILD|SOURCE)DIR")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_qt_test_defs}")
endif()
