# Runs inside cpack once the plain install is staged, and turns it into Debian's layout:
# games live in /usr/games, stripped as dh_strip would; manual pages are compressed
# without name or time stamp; the copyright file, which carries every licence text, and
# the changelog document the package. A plain `cmake --install` keeps the layout every
# distribution knows (bin/, uncompressed pages, the licence files as they are).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(_doc "${_root}/share/doc/${CPACK_PACKAGE_NAME}")

file(GLOB _programs "${_root}/bin/*")
if(NOT _programs)
  message(FATAL_ERROR "DebianLayout: nothing staged in ${_root}/bin")
endif()
file(MAKE_DIRECTORY "${_root}/games")
foreach(_program IN LISTS _programs)
  get_filename_component(_name "${_program}" NAME)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${_program}" -o "${_root}/games/${_name}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE_RECURSE "${_root}/bin")

file(GLOB _pages "${_root}/share/man/man*/*")
foreach(_page IN LISTS _pages)
  execute_process(COMMAND gzip -9nf "${_page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB _licences "${_doc}/*")
file(REMOVE ${_licences})
file(COPY_FILE "${CPACK_TESSARK_DEBIAN_DIR}/copyright" "${_doc}/copyright")
execute_process(COMMAND gzip -9nc "${CPACK_TESSARK_DEBIAN_DIR}/changelog"
                OUTPUT_FILE "${_doc}/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)

# Built outside Debian's archive, so no ITP bug to close.
file(MAKE_DIRECTORY "${_root}/share/lintian/overrides")
file(WRITE "${_root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}"
     "${CPACK_PACKAGE_NAME}: initial-upload-closes-no-bugs\n")
