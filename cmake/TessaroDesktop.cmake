# What a desktop needs besides the program: the menu entry, the icons, the AppStream record, the
# manual page and the login entry, all named after the application id; their install layout and
# the Debian package.

set(TESSARO_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)

# The icons are drawn by the same code as the tray's bell.
add_executable(tessaro_make_icons ${PROJECT_SOURCE_DIR}/tools/make-icons.cpp)
tessaro_target_defaults(tessaro_make_icons)
target_link_libraries(tessaro_make_icons PRIVATE tessaro_ui)
set_target_properties(tessaro_make_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_files ${TESSARO_DESKTOP_DIR}/icons/scalable/apps/${TESSARO_APP_ID}.svg)
foreach(size ${icon_sizes})
    list(APPEND icon_files ${TESSARO_DESKTOP_DIR}/icons/${size}x${size}/apps/${TESSARO_APP_ID}.png)
endforeach()
add_custom_command(
    OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TESSARO_DESKTOP_DIR}/icons
    COMMAND tessaro_make_icons ${TESSARO_DESKTOP_DIR}/icons ${TESSARO_APP_ID}
    DEPENDS tessaro_make_icons
    COMMENT "Drawing the application icons")

find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(man_page ${TESSARO_DESKTOP_DIR}/tessaro.1.gz)
add_custom_command(
    OUTPUT ${man_page}
    # gzip -n leaves out the time and name, so the same source makes the same bytes.
    COMMAND sh -c [["$1" < "$2" | "$3" -9n > "$4"]] sh ${SCDOC}
            ${PROJECT_SOURCE_DIR}/data/man/tessaro.1.scd ${GZIP} ${man_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/man/tessaro.1.scd
    COMMENT "Writing the manual page"
    VERBATIM)

# Debian keeps its changelog compressed next to the copyright.
set(changelog ${TESSARO_DESKTOP_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND sh -c [["$1" -9n < "$2" > "$3"]] sh ${GZIP} ${PROJECT_SOURCE_DIR}/data/desktop/changelog
            ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/desktop/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)

add_custom_target(tessaro_desktop_files ALL DEPENDS ${icon_files} ${man_page} ${changelog})

# The layout of an installed program. Only what the program reads at run time goes to
# share/tessaro; the tools that made the data stay in the source tree.
install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/Languages DESTINATION ${TESSARO_INSTALLED_DATA_DIR})
install(FILES data/break.wav data/license.txt DESTINATION ${TESSARO_INSTALLED_DATA_DIR})
install(FILES data/desktop/tessaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${TESSARO_APP_ID}.desktop)
install(FILES data/desktop/tessaro.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${TESSARO_APP_ID}.metainfo.xml)
install(DIRECTORY ${TESSARO_DESKTOP_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/license.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaro RENAME copyright)
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaro)
# Starting at login is the package's business: it lives in /etc and a plain
# `cmake --install` into a prefix leaves it out; `--component autostart` adds it by hand.
set(TESSARO_AUTOSTART_FILE /etc/xdg/autostart/${TESSARO_APP_ID}.desktop)
install(FILES data/desktop/tessaro-autostart.desktop
        DESTINATION /etc/xdg/autostart RENAME ${TESSARO_APP_ID}.desktop
        COMPONENT autostart EXCLUDE_FROM_ALL)

# cpack -G DEB in the build tree makes the Debian package.
set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VENDOR ${TESSARO_COMPANY_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break reminder for the desktop")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tessaro counts a work period down once a second and tells you when it is"
    "time for a break. It sits in the tray with a small floating window of LED"
    "read-outs, starts the period again when keyboard and mouse have been still"
    "long enough, and opens a top-most alert with a sound when it runs out. A"
    "command line and a D-Bus interface on the session bus control the running"
    "copy.")
set(CPACK_PACKAGE_CONTACT "Tessaro maintainers <maintainers@quelima.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# With DESTDIR staging (for the login entry in /etc) this is the prefix CPack installs to.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package from both components: the program and the login entry, which lies outside the
# prefix in /etc.
set(CPACK_COMPONENTS_ALL Unspecified autostart)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TESSARO_WEB_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the sound through Qt Multimedia's
# GStreamer back-end, libcurl for the online services, Qt Sql's SQLite driver for the history, Qt
# Charts for the Statistics window's module, and the fonts the windows are drawn in: DejaVu for
# Latin, Greek and Cyrillic, WenQuanYi Micro Hei (a few megabytes, where Noto CJK takes ninety)
# for Chinese, Japanese and Korean, whose characters the design fonts lack; Noto CJK serves as
# well where it is installed already.
# The session bus (the tray and the command line) and the design fonts are recommended: without
# them the program still counts and warns.
# One string: CPack would join the pieces of a list with a comma of its own.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libcurl4 gstreamer1.0-plugins-base
       gstreamer1.0-plugins-good libqt6sql6-sqlite libqt6charts6 fonts-dejavu-core
       "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "default-dbus-session-bus | dbus-session-bus, gstreamer1.0-pulseaudio, fonts-wine")
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/conffiles.in ${TESSARO_DESKTOP_DIR}/conffiles @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${TESSARO_DESKTOP_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
