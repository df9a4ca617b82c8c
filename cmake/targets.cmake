# The kinds of target that Pellora is made of.

# The runnable program folder.
set(PELLORA_DIST ${PROJECT_BINARY_DIR}/dist)

# Gives a target every source below the current folder, or below the folders that follow it.
function(pellora_sources target)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders .)
  endif()
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    target_sources(${target} PRIVATE ${sources})
  endforeach()
endfunction()

# Qt's headers are precompiled once for each kind of target, and shared by all the targets of that kind.
function(_pellora_precompiled_headers kind)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;HEADERS")
  set(stub ${PROJECT_BINARY_DIR}/precompiled/${kind}.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "")
  add_library(precompiled_${kind} OBJECT ${stub})
  target_link_libraries(precompiled_${kind} PRIVATE ${arg_LINKS})
  target_precompile_headers(precompiled_${kind} PRIVATE ${arg_HEADERS})
endfunction()

set(_core_headers <algorithm> <functional> <map> <memory> <optional> <ranges> <span> <variant> <vector>
    <QDateTime> <QHash> <QObject> <QSet> <QString> <QStringList>)
set(_widget_headers ${_core_headers} <QApplication> <QBoxLayout> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
    <QPainter> <QTableView> <QToolButton>)
_pellora_precompiled_headers(core LINKS Qt6::Core HEADERS ${_core_headers})
_pellora_precompiled_headers(widgets LINKS Qt6::Widgets HEADERS ${_widget_headers})
_pellora_precompiled_headers(core_tests LINKS Qt6::Core GTest::gmock HEADERS ${_core_headers} <gmock/gmock.h>)
_pellora_precompiled_headers(widget_tests LINKS Qt6::Widgets GTest::gmock
  HEADERS ${_widget_headers} <gmock/gmock.h>)

# Lets a target use the precompiled headers of a kind: core, widgets, core_tests or widget_tests.
function(pellora_precompile target kind)
  target_precompile_headers(${target} REUSE_FROM precompiled_${kind})
  # GCC takes a precompiled header only from the same code model, and CMake would give a program -fPIE.
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# A package in "Bin", made of the current folder: SHARED for the framework, MODULE for a plug-in.
# Every package carries its file version, the project's with a fourth number, as plug-in metadata: the update reads
# it without loading the package. VERSION gives another file version, FROM another folder of sources.
function(pellora_add_package name type)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "VERSION;FROM" "")
  if(NOT arg_VERSION)
    set(arg_VERSION ${PROJECT_VERSION}.0)
  endif()
  add_library(${name} ${type})
  pellora_sources(${name} ${arg_FROM})
  set(metadata ${CMAKE_CURRENT_BINARY_DIR}/package_metadata)
  file(CONFIGURE OUTPUT ${metadata}/${name}.json CONTENT "{ \"FileVersion\": \"${arg_VERSION}\" }\n")
  file(CONFIGURE OUTPUT ${metadata}/${name}_metadata.cpp @ONLY CONTENT [=[
// The file version of @name@, which the update reads from the package without loading it.

#include <QObject>
#include <QtPlugin>

class @name@Package : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "pellora.package" FILE "@name@.json")
};

#include "@name@_metadata.moc"
]=])
  target_sources(${name} PRIVATE ${metadata}/${name}_metadata.cpp)
  pellora_precompile(${name} widgets)
  if(type STREQUAL MODULE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A plug-in goes when it is unloaded, and takes its windows with it: GCC's unique symbols, which every class with
    # Q_OBJECT brings, would keep it in memory for good. Clang makes none.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX .bpl AUTOMOC ON AUTORCC ON
    LIBRARY_OUTPUT_DIRECTORY ${PELLORA_DIST}/Bin
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH $ORIGIN)
endfunction()

# A test program, made of one folder of tests/. WIDGETS gives it an application object without a display.
function(pellora_add_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "" "LINKS;NEEDS")
  string(REPLACE / _ name ${folder}_tests)
  add_executable(${name})
  pellora_sources(${name} ${folder})
  if(arg_WIDGETS)
    pellora_precompile(${name} widget_tests)
    target_link_libraries(${name} PRIVATE widget_test_support ${arg_LINKS})
  else()
    pellora_precompile(${name} core_tests)
    target_link_libraries(${name} PRIVATE core_test_main ${arg_LINKS})
  endif()
  if(arg_NEEDS)
    add_dependencies(${name} ${arg_NEEDS})
  endif()
  # A test that hangs, say on a dialog that nobody answers, fails after two minutes instead of holding up the run.
  math(EXPR timeout "300 * ${PELLORA_TEST_PATIENCE}")
  gtest_discover_tests(${name} TEST_PREFIX ${folder}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${timeout} ENVIRONMENT PELLORA_TEST_PATIENCE=${PELLORA_TEST_PATIENCE})
endfunction()

# Compiles glyphs of the icon set into a target, as resources under the prefix: each glyph is "alias:icon". They are
# listed in a resource file of their own, since CMake reads the name "No" as false where an alias is given as a property.
function(pellora_add_glyphs target prefix)
  set(icon_set /usr/share/bootstrap-icons/svg)
  set(entries "")
  foreach(glyph IN LISTS ARGN)
    string(REPLACE ":" ";" glyph ${glyph})
    list(GET glyph 0 name)
    list(GET glyph 1 icon)
    string(APPEND entries "    <file alias=\"${name}\">${icon_set}/${icon}.svg</file>\n")
  endforeach()
  # One file for each prefix: a target may take glyphs under several.
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_${prefix}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/${prefix}\">\n${entries}  </qresource>\n</RCC>\n")
  target_sources(${target} PRIVATE ${qrc})
endfunction()

# A business module: a plug-in package of the current folder (or of the folders after FROM), in "Bin", standing on
# the shell.
function(pellora_add_module name)
  pellora_add_package(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE qxRTL30)
  # What the program folder holds: the journeys need every module current, not only those they name.
  set_property(GLOBAL APPEND PROPERTY PELLORA_MODULES ${name})
endfunction()
