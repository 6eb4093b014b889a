# Shared build rules: warnings, sanitizers, ccache, precompiled Qt headers, test registration.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

add_compile_options(-Wall -Wextra)
if(BRINZOLA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every direct subfolder of DIR that holds a CMakeLists.txt (sorted, so builds are stable).
# BRINZOLA_ONLY (a list of folder names) restricts a development build to those areas.
set(BRINZOLA_ONLY "" CACHE STRING "Only these area folders (development builds)")
function(brinzola_add_areas dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(area ${child} DIRECTORY)
    if(BRINZOLA_ONLY AND NOT area IN_LIST BRINZOLA_ONLY)
      continue()
    endif()
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${area} ${CMAKE_BINARY_DIR}/${dir}/${area})
  endforeach()
endfunction()

# Precompiled Qt headers shared by the Qt-based targets.
function(brinzola_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QVariant> <QtCore/QByteArray> <QtCore/QDebug> <QtGui/QPainter> <QtGui/QImage>
    <memory> <vector> <string> <functional> <optional>)
endfunction()

# brinzola_gtest(NAME name SOURCES ... LIBS ... [NO_QT])
# One test program per area, one CTest entry per program. Unless NO_QT is given, the program
# runs inside a QGuiApplication (tests/support/qt_test_main.cpp).
# What GoogleTest prints for a skipped test: CTest then counts the program as skipped, not passed.
set(BRINZOLA_GTEST_SKIPPED "\\[  SKIPPED \\]")

# A group of tests that cannot be built here says so; in CI, where every tool is installed, that
# is a failure rather than tests quietly left out.
function(brinzola_tests_left_out why)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${why}")
  endif()
  message(STATUS "${why}")
endfunction()

function(brinzola_gtest)
  cmake_parse_arguments(T "NO_QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_QT)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE brinzola_test_support GTest::gtest GTest::gmock ${T_LIBS})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BRINZOLA_SOURCE_DIR=${CMAKE_SOURCE_DIR};BRINZOLA_BINARY_DIR=${CMAKE_BINARY_DIR}"
    SKIP_REGULAR_EXPRESSION "${BRINZOLA_GTEST_SKIPPED}"
    TIMEOUT 600)
endfunction()
