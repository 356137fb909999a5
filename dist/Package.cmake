# `make package`: a Debian package of what `make install` puts in place, under /usr, with
# CPack's DEB generator. Its binaries are stripped, as a distribution ships them (the build tree
# keeps the unstripped ones for a debugger), and the libraries it needs are read from the binaries
# by dpkg-shlibdeps, so the package names the versions this machine built against. The font is a
# file the game opens by its path, which no binary records, so it is named by hand; xdg-utils
# opens the game's links, and the game plays on without it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pizzacab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city taxi driving game: pizzas, passengers, missions, driving tests")
set(CPACK_PACKAGE_DESCRIPTION "A top-down city driving game: deliver pizzas, carry passengers against the clock,
take on timed missions and pass three driving-licence tests. Coins and XP buy cars in
the showroom; keyboard, gamepad, mouse and touch all play it.")
set(CPACK_PACKAGE_CONTACT "pizzacab developers" CACHE STRING "The Debian package's maintainer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layers' libraries are the package's own, found beside each other through their RUNPATH.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
