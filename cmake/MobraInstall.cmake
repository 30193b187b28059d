# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it: the program and its two tools, the help pages where the
# program looks for them (share/mobra/help beside bin/), the manual pages, the
# menu entry, the icons, the file types of albums and disc overviews, the
# AppStream metadata, and the package's copyright file and changelog.
include(GNUInstallDirs)

# Who answers for the package (its Maintainer field and changelog).
set(MOBRA_PACKAGE_MAINTAINER "Mobra developers <developers@mobra.org>"
    CACHE STRING "Name and e-mail address of the package's maintainer")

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

# The manual pages and the changelog, compressed as Debian has them (gzip -9n:
# no name or time inside, so the same sources give the same bytes).
set(MOBRA_VERSION ${PROJECT_VERSION})
# The changelog's date is the release's (RFC 5322, as dpkg wants it).
execute_process(COMMAND env LC_ALL=C date -u -d "${MOBRA_RELEASE_DATE}" "+%a, %d %b %Y 00:00:00 +0000"
                OUTPUT_VARIABLE MOBRA_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(package_dir ${PROJECT_SOURCE_DIR}/resources/package)
set(gzipped)
foreach(page mobra albumtool mkvelkon)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND gzipped man/${page}.1)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${package_dir}/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
configure_file(${package_dir}/copyright ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
list(APPEND gzipped package/changelog)
set(gzipped_outputs)
foreach(file ${gzipped})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
                     COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/${file} > ${PROJECT_BINARY_DIR}/${file}.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/${file}
                     COMMENT "gzip ${file}" VERBATIM)
  list(APPEND gzipped_outputs ${PROJECT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${gzipped_outputs})
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz ${PROJECT_BINARY_DIR}/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mobra)

# The Debian package. The menu, the file types and the icons need no
# maintainer scripts: the desktop database, shared-mime-info and the icon
# cache are refreshed by their own dpkg triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mobra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MOBRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo album editor and player")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Mobra builds photo albums page by page: a mount (a backing board of a colour\n"
    "and a pattern), framed pictures in four shapes, captions, a WAV sound and a\n"
    "page-turn effect for every page. Pictures come from image discs made from\n"
    "your own photos with mkvelkon, or from a folder of bitmaps.\n"
    "\n"
    "Albums are saved as .ALB files, played full screen with waits, effects and\n"
    "sounds, printed, and written as PDF. albumtool looks into album files and\n"
    "draws them without the program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# What the binaries do not show: the platform plugins that open the windows
# (libqt6gui6 only recommends them), the Japanese fonts of the texts and
# captions, and what makes the file types of albums known to the desktop
# (the MIME database and its trigger; File::MimeInfo, which xdg-mime asks
# outside a known desktop).
set(deps "qt6-qpa-plugins, fonts-ipafont, shared-mime-info, libfile-mimeinfo-perl")
# The libraries the binaries link, with their versions, from dpkg-shlibdeps
# when it is there (dpkg-dev); else named here.
find_program(MOBRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOBRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND deps ", libqt6core6 (>= ${Qt6_VERSION}), libqt6gui6 (>= ${Qt6_VERSION}), "
         "libqt6widgets6 (>= ${Qt6_VERSION}), libqt6printsupport6 (>= ${Qt6_VERSION}), "
         "libturbojpeg0, libsdl2-2.0-0")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${deps}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
