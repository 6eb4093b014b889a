# The Debian package (scripts/package): what it installs beside the four programs, and CPack's
# settings. The files it needs drawn or compressed first come from the target package_files; the
# demo collections from content/build into <build>/content.

set(PACKAGING_SOURCE ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(DOC_DIR share/doc/brinzola)
set(package_files "")

# The lamb emblem is the application's icon: scalable, and drawn to PNG in the usual sizes.
find_program(RSVG_CONVERT rsvg-convert)
set(icon ${CMAKE_SOURCE_DIR}/assets/BrinzolaProfile.svg)
foreach(size 16 24 32 48 64 128 256)
  set(png ${PACKAGING_OUT}/icons/${size}/brinzola.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_OUT}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon}
    DEPENDS ${icon} VERBATIM)
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  list(APPEND package_files ${png})
endforeach()
install(FILES ${icon} DESTINATION share/icons/hicolor/scalable/apps RENAME brinzola.svg)

# Manual pages and the changelog go in compressed, without time stamps.
function(packaging_gzip source destination)
  get_filename_component(name ${source} NAME)
  set(copy ${PACKAGING_OUT}/gz/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  install(FILES ${copy}.gz DESTINATION ${destination})
  set(package_files ${package_files} ${copy}.gz PARENT_SCOPE)
endfunction()
file(GLOB manual_pages ${PACKAGING_SOURCE}/man/*.1)
foreach(page ${manual_pages})
  packaging_gzip(${page} share/man/man1)
endforeach()
packaging_gzip(${PACKAGING_SOURCE}/changelog ${DOC_DIR})
add_custom_target(package_files DEPENDS ${package_files})

install(FILES ${PACKAGING_SOURCE}/copyright DESTINATION ${DOC_DIR})
install(FILES ${PACKAGING_SOURCE}/${APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PACKAGING_SOURCE}/${APP_ID}.metainfo.xml DESTINATION share/metainfo)
# Debian 12 keeps system units below /lib.
install(FILES ${PACKAGING_SOURCE}/brinzola-service.service DESTINATION /lib/systemd/system)
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION share/brinzola-service/demo
  FILES_MATCHING PATTERN "*.json" PATTERN "*.zip" PATTERN "*.png" PATTERN ".cache" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brinzola)
set(CPACK_PACKAGE_CONTACT "Brinzola developers <developers@brinzola.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational games for young school children")
set(CPACK_PACKAGE_DESCRIPTION [=[
Brinzola is a full-screen application of educational games for young school
children, in Ukrainian and English. A child signs in to the publisher's web
service, downloads a collection (a workbook of games for one subject and
grade) and plays its tasks: tapping the right objects, tapping whole groups,
dragging objects onto fields or watching a narrated animation. A cartoon
lamb gives hints, narration plays with subtitles, and every task earns one
to three stars.

The package also runs the reference web service with demo collections as a
system service on 127.0.0.1:8734, where the application looks by default,
and holds svgrender and validate-package, the tools that draw the scenes'
SVG pictures and check task packages.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not tell: the QML modules the screens import, the icon font, the MP3
# decoder of the sound, and the user the service runs as.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, fonts-material-design-icons-iconfont, \
gstreamer1.0-plugins-good, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PACKAGING_SOURCE}/maintainer/postinst ${PACKAGING_SOURCE}/maintainer/prerm
  ${PACKAGING_SOURCE}/maintainer/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
