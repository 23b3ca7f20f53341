# The Debian package: `cpack` in the build folder (scripts/package.sh) makes
# brixo_<version>_<arch>.deb from the install rules, its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brixo)
set(CPACK_PACKAGE_VENDOR "The Brixo developers")
set(CPACK_PACKAGE_CONTACT "The Brixo developers <maintainers@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the CHIP-8 family of virtual machines")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/quellmarsh/brixo")
# The long description; CPack puts the summary above it as the synopsis.
# One string: separate arguments would be joined into a list, a ";" at every line's start.
set(CPACK_PACKAGE_DESCRIPTION "Brixo runs programs written for CHIP-8, HiRes CHIP-8, SCHIP, MegaChip and
XO-CHIP as those machines would, with their sound, keys or game controllers,
speed control, screenshots, colour themes and full screen. brixo-run runs a
ROM without a window, for ROM authors and testers.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
