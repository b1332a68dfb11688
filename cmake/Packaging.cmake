# The manual page and the changelog, both installed gzipped as Debian wants them, and the
# Debian package of the editor: cpack -G DEB in a build folder.
find_program(ZORVAK_GZIP gzip REQUIRED)

foreach(page zorvak-editor zorvak-state)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${page}.1.in
        ${PROJECT_BINARY_DIR}/packaging/${page}.1 @ONLY)
endforeach()
# The top entry of the changelog carries the version of project(), its one source.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
    ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
# -n leaves the name and time out of the gzip header, so the files are the same in every build.
foreach(name zorvak-editor.1 zorvak-state.1 changelog)
    set(plain ${PROJECT_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${plain}.gz
        COMMAND ${ZORVAK_GZIP} -9n -c ${plain} > ${plain}.gz
        DEPENDS ${plain}
        COMMENT "Compressing ${name}")
    list(APPEND zorvak_gzipped ${plain}.gz)
endforeach()
add_custom_target(zorvak-linux-docs ALL DEPENDS ${zorvak_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/packaging/zorvak-editor.1.gz
    ${PROJECT_BINARY_DIR}/packaging/zorvak-state.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorvak-state.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zorvak-state)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvak-editor)

set(CPACK_PACKAGE_NAME zorvak-editor)
set(CPACK_PACKAGE_VENDOR "Zorvak Save State Editor developers")
set(CPACK_PACKAGE_CONTACT
    "Zorvak Save State Editor developers <maintainers@zorvak-editor.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, below the synopsis that CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Opens a save state that the ZSNES emulator wrote for the game Zorvak, shows
seventeen of its values as numbers (six remote-ammo counts, six gun-ammo
counts, life energy, power, lives, minutes and seconds), and writes your
changes back into the same file. Only those seventeen bytes change; every
other byte of the state stays as it was. Beside the running emulator, the
boxes you did not change follow the state, Save writes only what you changed,
and only a value changed on both sides is asked about.
.
zorvak-state shows and sets the same values on the command line, for scripts
and for telling slots apart, with the editor's rules and promises.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_GENERATOR DEB)
# cpack reads this when it runs: the package's files take the time of the commit.
set(ZORVAK_CPACK_PROJECT_CONFIG ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${ZORVAK_CPACK_PROJECT_CONFIG}
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "    set(ENV{SOURCE_DATE_EPOCH} ${ZORVAK_SOURCE_DATE_EPOCH})\n"
    "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${ZORVAK_CPACK_PROJECT_CONFIG})
include(CPack)
