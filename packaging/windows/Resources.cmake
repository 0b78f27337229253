# The icon and version information inside tessark.exe, included where the exe is defined: the
# icon is made from the desktop icons by ImageMagick.
find_program(TESSARK_CONVERT convert REQUIRED)

set(icons ${PROJECT_SOURCE_DIR}/assets/icons/hicolor)
set(icon_pngs "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND icon_pngs ${icons}/${size}x${size}/apps/io.github.tessark.Tessark.png)
endforeach()
set(TESSARK_ICO ${PROJECT_BINARY_DIR}/tessark.ico)
add_custom_command(
  OUTPUT ${TESSARK_ICO}
  COMMAND ${TESSARK_CONVERT} ${icon_pngs} ${TESSARK_ICO}
  DEPENDS ${icon_pngs}
  COMMENT "Making the Windows icon"
  VERBATIM)

set(rc ${CMAKE_CURRENT_BINARY_DIR}/tessark.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessark.rc.in ${rc} @ONLY)
set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${TESSARK_ICO})
target_sources(tessark PRIVATE ${rc})
