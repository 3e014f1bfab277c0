# The installation of a clinic PC: one program folder laid out as build/bin
# is (the program finds its files beside itself), a "tessara" command in
# /usr/bin, the desktop entry and its icon. Workstation and server PC get the
# same folder; the server PC's role is a key of "installation.ini" in it.
#
#   cmake --install build                      installs into /opt/tessara
#   cmake -DTESSARA_INSTALL_ROLE=server ...    the role written by that install
#   cpack --config build/CPackConfig.cmake     the Debian package; its
#                                              postinst asks for the role
#
# The folder is cached, so a staging install (DESTDIR) and the package use
# the same absolute paths as the PC will.
set(TESSARA_INSTALL_DIR /opt/tessara CACHE PATH "The program folder of an installed Tessara")
set(TESSARA_INSTALL_ROLE client CACHE STRING "Role written by cmake --install: client or server")
set_property(CACHE TESSARA_INSTALL_ROLE PROPERTY STRINGS client server)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${TESSARA_INSTALL_DIR} CACHE PATH "Install prefix (the program folder)" FORCE)
endif()
# The driver setup version that this installation stands for: on Linux the
# package's declared dependencies are the drivers, so the installation
# records the version the program requires.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/network/DriverPrerequisites.h _prerequisites_line
    REGEX "kRequiredPrerequisitesVersion\\[\\] = ")
string(REGEX REPLACE ".*= \"([0-9.]+)\".*" "\\1" TESSARA_PREREQUISITES_VERSION "${_prerequisites_line}")

set(_dir ${TESSARA_INSTALL_DIR})
set(_bin ${TESSARA_BIN_DIR})

# --- programs and the analysis library --------------------------------------
install(TARGETS Tessara TessaraNetworkHelper QuorDataMigrator TessaraUpdateInstaller RUNTIME DESTINATION ${_dir})
install(TARGETS Kalvoret LIBRARY DESTINATION ${_dir} NAMELINK_SKIP)
install(TARGETS QuorServer RUNTIME DESTINATION ${_dir}/server)
# The server's configuration is the client's to rewrite (server.path at
# every start), and the program folder is root's: the installation carries
# only the shipped configuration, from which each account makes its own
# live one (see LocalServerManager).
install(FILES ${PROJECT_SOURCE_DIR}/tools/quor_server/configs/app.yaml
    DESTINATION ${_dir}/server/configs RENAME app.yaml.default)

# --- what the programs read beside themselves ------------------------------
# Translations, help documents, the speaker test sound, the camera's Wi-Fi
# reset script. Built files are named one by one: build/bin also holds the
# stand-ins, the test programs and the build's private publisher key, which
# never ship.
install(DIRECTORY ${_bin}/lan/ DESTINATION ${_dir}/lan FILES_MATCHING PATTERN "*.qm")
install(FILES ${PROJECT_SOURCE_DIR}/src/modules/update/guide/InstructionForUse.pdf
              ${PROJECT_SOURCE_DIR}/src/modules/update/guide/en_US.pdf
              ${PROJECT_SOURCE_DIR}/src/modules/update/guide/zh_CN.pdf
    DESTINATION ${_dir}/guide)
install(FILES ${_bin}/audio/test.mp3 DESTINATION ${_dir}/audio)
# reset_ap is the text the camera reads from its drive, not a program.
install(FILES ${PROJECT_SOURCE_DIR}/resources/drivers/reset_ap DESTINATION ${_dir}/drivers)

# --- the desktop: command, menu entry, icon -------------------------------
# The command links across top-level folders, so its target is absolute (a
# relative one would follow /usr/bin if that were itself a link).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ${_dir}/Tessara ${CMAKE_BINARY_DIR}/packaging/tessara SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tessara DESTINATION /usr/bin)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tessara.desktop DESTINATION /usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/logo.png
    DESTINATION /usr/share/icons/hicolor/64x64/apps RENAME tessara.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/logo@2x.png
    DESTINATION /usr/share/icons/hicolor/128x128/apps RENAME tessara.png)

# --- the package's documents: its copyright and its changelog ------------
# The changelog is compressed as Debian keeps them (gzip -9, no name or
# time stamp in it, so that two builds give the same file).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz RESULT_VARIABLE _gzip_result)
if(NOT _gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip of packaging/debian/changelog failed: ${_gzip_result}")
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION /usr/share/doc/tessara)

# --- what the package's postinst does on a PC ------------------------------
# A plain install writes the installation's keys itself; the package leaves
# them to its postinst, so that an update keeps them (TESSARA_PACKAGING is
# set while CPack installs). A server PC's install run through sudo names the
# account that ran it as the server's account, as the package does.
install(CODE "
if(NOT DEFINED ENV{TESSARA_PACKAGING})
    set(_folder \"\$ENV{DESTDIR}${_dir}\")
    set(_ini \"[Software.Halvane.Tessara]\\nPrerequisitesVersion=${TESSARA_PREREQUISITES_VERSION}\\n\")
    if(\"${TESSARA_INSTALL_ROLE}\" STREQUAL \"server\")
        string(APPEND _ini \"InstallRole=server\\n\")
        if(\"\$ENV{SUDO_USER}\" MATCHES \"^[A-Za-z0-9._][A-Za-z0-9._-]*\$\" AND NOT \"\$ENV{SUDO_USER}\" STREQUAL \"root\")
            string(APPEND _ini \"ServerAccount=\$ENV{SUDO_USER}\\n\")
        endif()
    endif()
    message(STATUS \"Writing: \${_folder}/installation.ini (role ${TESSARA_INSTALL_ROLE})\")
    file(WRITE \"\${_folder}/installation.ini\" \"\${_ini}\")
endif()
")

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
