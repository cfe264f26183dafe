# What goes beside the programs when they are installed: the examples, the
# copyright file, the bash completion; and the Debian package that CPack
# makes of all of it (cd build && cpack -G DEB).

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash-completion loads a command's completion from the file of that name in
# its completions folder, which its pkg-config file names; below the install
# prefix, so that a prefix such as ~/.local works without root.
set(INLAYER_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(completion_prefix bash-completion prefix)
  pkg_get_variable(completions_dir bash-completion completionsdir)
  if(completion_prefix AND completions_dir)
    string(LENGTH "${completion_prefix}/" prefix_length)
    string(SUBSTRING "${completions_dir}" 0 ${prefix_length} head)
    if(head STREQUAL "${completion_prefix}/")
      string(SUBSTRING "${completions_dir}" ${prefix_length} -1 INLAYER_COMPLETIONS_DIR)
    endif()
  endif()
endif()
set(completed_programs inlayer inlaycat inlayer-preview)
if(TARGET inlayer-import)
  list(APPEND completed_programs inlayer-import)
endif()
foreach(program IN LISTS completed_programs)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion.bash
          DESTINATION ${INLAYER_COMPLETIONS_DIR} RENAME ${program})
endforeach()

# The package. Its dependencies are those of the programs' own binaries, as
# dpkg-shlibdeps finds them; Ghostscript is recommended, for the preview.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inlayer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "inlayer developers <inlayer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "printed covers for cassette and DAT tapes")
set(CPACK_PACKAGE_DESCRIPTION
    "Console programs that print paper covers (J-cards) for audio cassette and
DAT tape cases on any PostScript printer: inlayer translates a small
line-oriented cover description language into PostScript, inlaycat puts the
cover procedures ahead of hand-written PostScript, inlayer-preview makes a
PDF and pictures through Ghostscript and reports text that does not fit,
and inlayer-import writes a description from audio files, folders, CUE
sheets and playlists.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ghostscript)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Manual pages and the changelog compressed in the staged tree, as Debian
# has them; an install with cmake --install keeps the pages as they are.
find_program(INLAYER_GZIP gzip)
set(CPACK_INLAYER_GZIP ${INLAYER_GZIP})
set(CPACK_INLAYER_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/compress.cmake)
include(CPack)
