# What `cmake --install` puts under the prefix: the three programs, the desktop entry, the icons
# in the hicolor theme, the AppStream metainfo, the MIME type of ROMs, the man pages and the
# licences. The program's data (programs, font, beep, keypad picture, program database) is
# built into the executable, so none of it is installed beside it.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(BRIXO_APP_ID io.github.quellmarsh.Brixo)
set(BRIXO_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of Brixo itself")
# The day this version was released, for the metainfo, the man pages and the change log (fixed, so
# that two builds of the same sources give the same files).
set(BRIXO_RELEASE_DATE 2026-12-21)
set(BRIXO_CHANGELOG_DATE "Mon, 21 Dec 2026 00:00:00 +0000")
set(BRIXO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
set(BRIXO_GENERATED_DIR ${PROJECT_BINARY_DIR}/install-files)

install(TARGETS brixo brixo-run brixo-asm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${BRIXO_DESKTOP_DIR}/${BRIXO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BRIXO_DESKTOP_DIR}/${BRIXO_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${BRIXO_APP_ID}.xml)
configure_file(${BRIXO_DESKTOP_DIR}/${BRIXO_APP_ID}.metainfo.xml.in
               ${BRIXO_GENERATED_DIR}/${BRIXO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${BRIXO_GENERATED_DIR}/${BRIXO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at the theme's sizes, drawn from the icon's own source.
set(BRIXO_ICON_SCRIPT ${PROJECT_SOURCE_DIR}/resources/icon/make-icon.py)
set(BRIXO_ICONS)
foreach(size 16 32 48 64 128 256)
  set(icon ${BRIXO_GENERATED_DIR}/icons/${size}/${BRIXO_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIXO_GENERATED_DIR}/icons/${size}
    COMMAND ${Python3_EXECUTABLE} ${BRIXO_ICON_SCRIPT} --png ${size} ${icon}
    DEPENDS ${BRIXO_ICON_SCRIPT}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND BRIXO_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages, compressed as Debian has them.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(BRIXO_MAN_PAGES)
foreach(page brixo brixo-run brixo-asm)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1.in ${BRIXO_GENERATED_DIR}/man/${page}.1 @ONLY)
  set(compressed ${BRIXO_GENERATED_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${BRIXO_GENERATED_DIR}/man/${page}.1 > ${compressed}
    DEPENDS ${BRIXO_GENERATED_DIR}/man/${page}.1
    COMMENT "Compressing the man page of ${page}")
  list(APPEND BRIXO_MAN_PAGES ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Licences and the package's change log.
set(BRIXO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/brixo)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${BRIXO_GENERATED_DIR}/changelog @ONLY)
set(changelog_gz ${BRIXO_GENERATED_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${BRIXO_GENERATED_DIR}/changelog > ${changelog_gz}
  DEPENDS ${BRIXO_GENERATED_DIR}/changelog
  COMMENT "Compressing the change log")
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${changelog_gz} DESTINATION ${BRIXO_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/font/LICENSE.md DESTINATION ${BRIXO_DOC_DIR} RENAME font-LICENSE.md)
install(FILES ${PROJECT_SOURCE_DIR}/resources/database/LICENSE.md DESTINATION ${BRIXO_DOC_DIR}
        RENAME database-LICENSE.md)

add_custom_target(brixo_install_files ALL DEPENDS ${BRIXO_ICONS} ${BRIXO_MAN_PAGES} ${changelog_gz})
