# The Debian package, made by scripts/package (cpack -G DEB in a build configured for /usr).
# SPDX-License-Identifier: GPL-3.0-or-later
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME feihualing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "feihualing developers")
set(CPACK_PACKAGE_CONTACT "${FHL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classical Chinese poetry game (飞花令)")
# Whatever the build's own prefix: the install scripts then see /usr, so the settings file
# names /usr/lib/feihualing/poems.sqlite.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: the project has no home page yet.
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Feihualing (飞花令) is a classical Chinese poetry game: players take turns
reciting lines of verse that contain a given character or belong to a given
theme. Practise alone or play against the computer, on the 300 Tang poems,
the poems of the Chinese school textbooks, or some 340,000 classical poems
(the complete Tang and Song poetry, Song lyrics, Yuan songs, the Book of Songs,
the Songs of Chu and more).
.
A line scores when it fits the rule, has not been said in the game and occurs
in the chosen poems; its whole poem is shown beside the game. The poems come
with the package.")
# Libraries found from the programs' links, and what is loaded by name: the SQLite ODBC
# driver of the shipped poems.sqlite (unixODBC loads it from odbcinst.ini).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqliteodbc, libpq5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-gkai00mp | fonts-arphic-ukai")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "odbc-postgresql, tdsodbc")

# The store image of 其他诗词 is written at installation, not shipped: it would double the
# package's size. CPack's staging loses it before packing; postinst writes it, postrm removes it.
set(FHL_PACKAGE_PROGRAM_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${FHL_INSTALL_PROGRAM_DIR})
foreach(script postinst postrm)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${script}.in ${CMAKE_CURRENT_BINARY_DIR}/deb/${script}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_BINARY_DIR}/deb/postinst ${CMAKE_CURRENT_BINARY_DIR}/deb/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/drop_image.cmake)

include(CPack)
