# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it: the program and its two tools, the help pages where the
# program looks for them (share/mobra/help beside bin/), the menu entry, the
# icons, the file types of albums and disc overviews, and the AppStream
# metadata.
include(GNUInstallDirs)

set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(MOBRA_APP_ID org.mobra.Mobra)

foreach(target mobra albumtool mkvelkon)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mobra/help)
install(FILES ${desktop_dir}/${MOBRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${MOBRA_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${MOBRA_APP_ID}.xml)
install(DIRECTORY ${desktop_dir}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(${desktop_dir}/${MOBRA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${MOBRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${MOBRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. The menu, the file types and the icons need no
# maintainer scripts: the desktop database, shared-mime-info and the icon
# cache are refreshed by their own dpkg triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mobra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Mobra developers <mobra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo album editor and player")
set(CPACK_PACKAGE_DESCRIPTION
    "Mobra builds photo albums page by page (mounts, framed pictures, captions, sounds and page-turn effects) from image discs made with mkvelkon or from bitmaps, saves them as .ALB files and plays them full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# What the binaries do not show: the platform plugins that open the windows
# (libqt6gui6 only recommends them), the Japanese fonts of the texts and
# captions, printing and the sound output.
set(deps "qt6-qpa-plugins, fonts-ipafont, libqt6printsupport6 (>= ${Qt6_VERSION}), libsdl2-2.0-0")
# The libraries the binaries link, with their versions, from dpkg-shlibdeps
# when it is there (dpkg-dev); else named here.
find_program(MOBRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOBRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(PREPEND deps "libqt6core6 (>= ${Qt6_VERSION}), libqt6gui6 (>= ${Qt6_VERSION}), "
         "libqt6widgets6 (>= ${Qt6_VERSION}), libturbojpeg0, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${deps}")
# xdg-mime outside a known desktop asks File::MimeInfo for the file types.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, libfile-mimeinfo-perl")
include(CPack)
