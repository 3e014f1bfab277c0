# The Debian package of the installation: `cpack -G DEB` in the build
# folder makes tessara_<version>_amd64.deb. One package serves both roles of
# a clinic PC; its debconf question "tessara/install-role" (client or server)
# decides what the postinst writes into installation.ini, and an update
# (the program's own "Install" runs `apt-get install -y` on it) keeps the
# answer. On a server PC the question "tessara/server-account" names the
# account that runs its local server where the installation cannot tell it
# (from a root shell, unattended). Preseed both for an unattended server PC:
#   echo "tessara tessara/install-role select server" | debconf-set-selections
#   echo "tessara tessara/server-account string clinic" | debconf-set-selections
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessara)
set(CPACK_PACKAGE_VENDOR "Halvane")
set(CPACK_PACKAGE_CONTACT "Halvane <support@halvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clinic workstation of the Nimbrel dry-eye camera")
# The summary names the program by what it is (Debian's rule: not by the
# package's name); the longer text in lines of less than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Tessara with its helper programs, the gland analysis library and the
clinic's local server QuorServer, in one program folder (${TESSARA_INSTALL_DIR}).
The installation role (workstation or server PC) is asked once.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${TESSARA_INSTALL_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# The shipped programs carry no debug sections. xz is what dpkg reads on
# every Debian release (zstd members are not part of the .deb format that
# Debian 12's tools check); four threads keep it quick.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 4)
# The libraries the programs link come from dpkg-shlibdeps; these are what
# they load or start at run time and no library names: elevation, Qt's
# SQLite driver and platform plugins, Qt's image format plugins (TIFF
# stills), the GStreamer plugins of Qt's media player (the MP4 container,
# WAV and the desktop's sound in -good, the H.264 and AAC decoders in
# -libav: tutorials, education videos, spoken notes), the phone proxy's
# adb, Qt's own translations, the data migrator's setfacl, debconf for the
# role, and the fonts of the Chinese texts and of the tutorial player's
# full-screen mark. tests/install/package_runtime.py opens each of those
# media with only what these bring.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "pkexec, libqt6sql6-sqlite, qt6-qpa-plugins, qt6-image-formats-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, adb, qt6-translations-l10n, acl, debconf (>= 0.5) | debconf-2.0, fonts-noto-cjk, fonts-symbola")
# What single features use where the PC has it: the IP settings
# (NetworkManager), the light module (BlueZ), sound, opening folders and
# web addresses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "network-manager, bluez, pulseaudio | pipewire-pulse, xdg-utils")

# The postinst and the prerm end the local server of the package's program
# with one shell function.
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/end-servers.sh TESSARA_END_SERVERS)
# The config script (which asks) and the postinst (which writes) tell the
# server PC's account with one shell function.
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/server-account.sh TESSARA_SERVER_ACCOUNT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/end-servers.sh
    ${CMAKE_CURRENT_LIST_DIR}/debian/server-account.sh)
foreach(_script postinst prerm postrm)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${_script}.in ${CMAKE_BINARY_DIR}/packaging/debian/${_script} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/config ${CMAKE_BINARY_DIR}/packaging/debian/config @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/templates ${CMAKE_BINARY_DIR}/packaging/debian/templates COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/debian/config
    ${CMAKE_BINARY_DIR}/packaging/debian/templates
    ${CMAKE_BINARY_DIR}/packaging/debian/postinst
    ${CMAKE_BINARY_DIR}/packaging/debian/prerm
    ${CMAKE_BINARY_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# While CPack installs, the plain install's own writes stay out (see
# Install.cmake).
file(WRITE ${CMAKE_BINARY_DIR}/packaging/CPackProjectConfig.cmake "set(ENV{TESSARA_PACKAGING} 1)\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/CPackProjectConfig.cmake)
# Only the build's output goes into the package, never the source tree.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
