# Compiler settings shared by every target of the project.
function(tessaro_target_defaults target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
    if(TESSARO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS QT_NO_FOREACH
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# One library target per source folder: tessaro_add_library(name SOURCES ... LINKS ...)
function(tessaro_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    tessaro_target_defaults(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    if(Qt6::Widgets IN_LIST ARG_PUBLIC_LINKS OR Qt6::Widgets IN_LIST ARG_PRIVATE_LINKS)
        tessaro_precompiled_headers(${name} widgets)
    else()
        tessaro_precompiled_headers(${name} core)
    endif()
endfunction()

# Precompiled headers. Parsing Qt's headers (and GoogleTest's in the tests) is most of what
# compiling one of our files costs, so each kind of target shares one precompiled set, made once
# by a small target of its own and taken over by the others (REUSE_FROM), which works because
# every target is compiled with the flags tessaro_target_defaults gives. The kinds follow what a
# target may use: "core" has Qt Core alone, so the core keeps compiling without Qt Gui, and
# "widgets" has Qt Widgets; "core_tests" and "widgets_tests" add GoogleTest and GoogleMock.
# The libFuzzer build (clang) does without: clang rejects a precompiled header on any difference
# in the flags, which the fuzzing flags make.
option(TESSARO_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers" ON)
set(tessaro_pch_core
    <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList> <QTimer>
    <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(tessaro_pch_widgets
    ${tessaro_pch_core}
    <QApplication> <QColor> <QDialog> <QImage> <QLabel> <QMenu> <QMessageBox> <QMouseEvent>
    <QPainter> <QPushButton> <QScreen> <QWidget>)
set(tessaro_pch_tests <QTemporaryDir> <gmock/gmock.h> <gtest/gtest.h>)

# tessaro_precompiled_headers(target core|widgets|core_tests|widgets_tests)
function(tessaro_precompiled_headers target kind)
    if(NOT TESSARO_PRECOMPILED_HEADERS OR TESSARO_FUZZ)
        return()
    endif()
    set(owner tessaro_pch_${kind})
    if(NOT TARGET ${owner})
        set(anchor ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
        file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled headers' own translation unit.\n")
        add_library(${owner} OBJECT ${anchor})
        tessaro_target_defaults(${owner})
        set(headers ${tessaro_pch_core})
        if(kind MATCHES "^widgets")
            set(headers ${tessaro_pch_widgets})
            target_link_libraries(${owner} PRIVATE Qt6::Widgets)
        else()
            target_link_libraries(${owner} PRIVATE Qt6::Core)
        endif()
        if(kind MATCHES "_tests$")
            list(APPEND headers ${tessaro_pch_tests})
            target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
            tessaro_test_code_defaults(${owner})
        endif()
        target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# The tests' own code: GoogleTest's macros expand to a great deal of code that optimising at -O2
# and describing for the debugger make slow to compile, and the tests' time is spent in the
# program's libraries (compiled as the build type says) or in waiting. -Og compiles that code in
# about two thirds of the time and keeps it easy to follow in a debugger.
function(tessaro_test_code_defaults target)
    target_compile_options(${target} PRIVATE -Og)
endfunction()
