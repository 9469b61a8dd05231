# What `cmake --install` puts where, after the freedesktop conventions, and
# the Debian package made from it by `cpack -G DEB`.
#
# The program finds its shared data as ../share/tesmor next to its bin folder
# (AppPaths::SharedResourceFolder), so the layout below works under any prefix
# as long as the bin and data folders keep their usual names.
include(GNUInstallDirs)

set(TESMOR_RESOURCES ${PROJECT_SOURCE_DIR}/src/resources)
set(TESMOR_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# Shared data: starter parts, name-box frames, sample maps, quotations, read-me.
# The whole tree, so that files added to share/tesmor are installed too.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/share/tesmor DESTINATION ${CMAKE_INSTALL_DATADIR})

# Desktop entry and the document types (.q_v documents, .vgp parts files).
install(FILES ${TESMOR_RESOURCES}/tesmor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESMOR_RESOURCES}/tesmor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME tesmor.xml)

# The program's icon: the SVG as drawn, and PNGs rendered from it in the usual
# hicolor sizes for desktops and menus that do not draw SVG.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TESMOR_ICON_SVG ${TESMOR_RESOURCES}/icons/tesmor.svg)
install(FILES ${TESMOR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(tesmor_generated_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${TESMOR_PACKAGING_OUT}/icons/${size}x${size}/tesmor.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TESMOR_PACKAGING_OUT}/icons/${size}x${size}
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TESMOR_ICON_SVG}
                     DEPENDS ${TESMOR_ICON_SVG}
                     COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND tesmor_generated_files ${png})
endforeach()

# The manual page, its synopsis and options taken from what `tesmor --help`
# prints, so that the two never disagree.
set(TESMOR_MAN ${TESMOR_PACKAGING_OUT}/tesmor.1)
add_custom_command(OUTPUT ${TESMOR_MAN}.gz
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                           ${CMAKE_COMMAND} -DTESMOR_EXE=$<TARGET_FILE:tesmor>
                           -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/tesmor.1.in -DOUTPUT=${TESMOR_MAN}
                           -P ${PROJECT_SOURCE_DIR}/packaging/ManPage.cmake
                   COMMAND gzip -9nf ${TESMOR_MAN}
                   DEPENDS tesmor ${PROJECT_SOURCE_DIR}/packaging/tesmor.1.in
                           ${PROJECT_SOURCE_DIR}/packaging/ManPage.cmake
                   COMMENT "Writing the manual page from tesmor --help" VERBATIM)
install(FILES ${TESMOR_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
list(APPEND tesmor_generated_files ${TESMOR_MAN}.gz)

add_custom_target(tesmor_install_files ALL DEPENDS ${tesmor_generated_files})

# The Debian package. Library dependencies come from dpkg-shlibdeps; the rest
# is what the program needs at run time without linking it.
set(TESMOR_PACKAGE_MAINTAINER "Tesmor developers <tesmor-devel@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME tesmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tesmor")
set(CPACK_PACKAGE_CONTACT "${TESMOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "guide map and route map editor")
set(CPACK_PACKAGE_DESCRIPTION
    "Tesmor draws guide maps and route maps on one sheet of paper: roads, railways and rivers as banded objects with bridges and tunnels, shapes, outlined texts, balloons, name boxes, reusable parts, images and an underlay to trace, on sixteen layers. The interface is Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Japanese texts of Qt's own dialogs; xdg-open for the read-me.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR DEB)
# Refuses to package a build with sanitizers or without optimisation.
configure_file(${PROJECT_SOURCE_DIR}/packaging/CPackChecks.cmake.in ${TESMOR_PACKAGING_OUT}/CPackChecks.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${TESMOR_PACKAGING_OUT}/CPackChecks.cmake)
include(CPack)
