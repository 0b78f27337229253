# Writes a gzip (.gz) and a brotli (.br) copy beside every file of the web page folder that
# compression shrinks, for hosts that serve such copies to browsers that accept them. Each copy
# is written only when it is missing or older than its file. Script mode:
#   cmake -DPAGE_DIR=... -DGZIP=... -DBROTLI=... -P Precompress.cmake
file(GLOB files LIST_DIRECTORIES false "${PAGE_DIR}/*")
list(FILTER files EXCLUDE REGEX "\\.(gz|br|png|ico|webp)$")
foreach(file IN LISTS files)
  foreach(kind gz br)
    set(copy "${file}.${kind}")
    if(EXISTS "${copy}" AND NOT "${file}" IS_NEWER_THAN "${copy}")
      continue()
    endif()
    if(kind STREQUAL "gz")
      set(command "${GZIP}" -9 -n -c "${file}")
    else()
      set(command "${BROTLI}" -q 11 -c "${file}")
    endif()
    # Written aside and renamed, so that an interrupted build never leaves a cut copy.
    execute_process(COMMAND ${command} OUTPUT_FILE "${copy}.tmp" COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${copy}.tmp" "${copy}")
  endforeach()
endforeach()
