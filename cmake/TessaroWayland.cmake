# Wayland protocol code, generated at build time by wayland-scanner from the protocol files the
# Debian packages install.
# The generated code is C.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(TESSARO_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT TESSARO_WAYLAND_PROTOCOLS_DIR)
    message(FATAL_ERROR "wayland-protocols is required")
endif()
find_package(PlasmaWaylandProtocols REQUIRED)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

set(TESSARO_WAYLAND_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/wayland)

# tessaro_wayland_protocols(target xml...): a static library of the client code for the given
# protocol files; its headers are named <protocol>-client-protocol.h after the file.
function(tessaro_wayland_protocols target)
    set(sources)
    foreach(xml ${ARGN})
        get_filename_component(base ${xml} NAME_WE)
        set(header ${TESSARO_WAYLAND_GENERATED_DIR}/${base}-client-protocol.h)
        set(code ${TESSARO_WAYLAND_GENERATED_DIR}/${base}-protocol.c)
        add_custom_command(
            OUTPUT ${header} ${code}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARO_WAYLAND_GENERATED_DIR}
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
            DEPENDS ${xml}
            COMMENT "Generating the Wayland client code for ${base}"
            VERBATIM)
        list(APPEND sources ${header} ${code})
    endforeach()
    # Generated code: built without the project's warning flags, which are for our own sources.
    add_library(${target} STATIC ${sources})
    # Included as system headers, so our warnings do not judge generated code.
    target_include_directories(${target} SYSTEM PUBLIC ${TESSARO_WAYLAND_GENERATED_DIR})
    target_link_libraries(${target} PUBLIC PkgConfig::WaylandClient)
endfunction()

# tessaro_wayland_server_headers(target xml...): the compositor side of the given protocol files,
# for test compositors: headers named <protocol>-server-protocol.h, whose interfaces come from
# the client library of the same files (tessaro_wayland_protocols), which the user links too.
function(tessaro_wayland_server_headers target)
    set(headers)
    foreach(xml ${ARGN})
        get_filename_component(base ${xml} NAME_WE)
        set(header ${TESSARO_WAYLAND_GENERATED_DIR}/${base}-server-protocol.h)
        add_custom_command(
            OUTPUT ${header}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARO_WAYLAND_GENERATED_DIR}
            COMMAND ${WAYLAND_SCANNER} server-header ${xml} ${header}
            DEPENDS ${xml}
            COMMENT "Generating the Wayland server header for ${base}"
            VERBATIM)
        list(APPEND headers ${header})
    endforeach()
    pkg_check_modules(WaylandServer REQUIRED IMPORTED_TARGET wayland-server)
    add_custom_target(${target}_generated DEPENDS ${headers})
    add_library(${target} INTERFACE)
    add_dependencies(${target} ${target}_generated)
    target_include_directories(${target} SYSTEM INTERFACE ${TESSARO_WAYLAND_GENERATED_DIR})
    target_link_libraries(${target} INTERFACE PkgConfig::WaylandServer)
endfunction()
