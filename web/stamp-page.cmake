# Completes the page folder once the program is built: copies the manifest and the icons, and
# writes index.html and sw.js from their sources here with this build's keys put in.
#   cmake -DWEB=<this folder> -DPAGE=<page folder> -P stamp-page.cmake
#
# TESSARK_BUILD (in index.html and sw.js) is derived from the program's .js and .wasm: the page
# asks for them as tessark.js?v=TESSARK_BUILD, so no cache can hand a page the program of
# another build. TESSARK_VERSION_KEY (in sw.js) is derived from every file the page needs: any
# change makes a new service worker, which keeps the new set and deletes the old one. Each file
# the worker keeps goes in with its SHA-256, so that it keeps only this build's own files.
cmake_minimum_required(VERSION 3.25)

set(program tessark.js tessark.wasm)
file(GLOB icons RELATIVE "${WEB}" "${WEB}/icons/*")
set(copied manifest.webmanifest ${icons})

function(digest out_var folder)
  set(sums "")
  foreach(file IN LISTS ARGN)
    file(SHA256 "${folder}/${file}" sum)
    string(APPEND sums "${file} ${sum}\n")
  endforeach()
  string(SHA256 sum "${sums}")
  string(SUBSTRING "${sum}" 0 16 sum)
  set(${out_var} "${sum}" PARENT_SCOPE)
endfunction()

# Writes SOURCE to TARGET with each @NAME@ of the given names replaced by its value.
function(stamp source target)
  file(READ "${source}" text)
  foreach(name IN LISTS ARGN)
    string(REPLACE "@${name}@" "${${name}}" text "${text}")
  endforeach()
  file(WRITE "${target}" "${text}")
endfunction()

set(page_files "")
foreach(file IN LISTS copied)
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${WEB}/${file}" "${PAGE}/${name}" ONLY_IF_DIFFERENT)
  list(APPEND page_files "${name}")
endforeach()

digest(TESSARK_BUILD "${PAGE}" ${program})
stamp("${WEB}/index.html" "${PAGE}/index.html" TESSARK_BUILD)
digest(TESSARK_VERSION_KEY "${PAGE}" index.html ${program} ${page_files})

# A file's SHA-256 as a fetch's integrity wants it: "sha256-" and the digest in base64.
function(integrity out_var file)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  file(SHA256 "${file}" hex)
  set(text "")
  # Three bytes (six hex digits) make four characters; the 32nd byte leaves two for the last.
  foreach(at RANGE 0 63 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR value "0x${group} << (24 - 4 * ${digits})")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 character)
      string(APPEND text "${character}")
    endforeach()
  endforeach()
  string(SUBSTRING "${text}" 0 43 text)
  set(${out_var} "sha256-${text}=" PARENT_SCOPE)
endfunction()

# One entry of the files the service worker keeps: its address and its file's integrity.
function(append_kept list_var address file)
  integrity(digest "${PAGE}/${file}")
  set(${list_var} "${${list_var}}\n  '${address}': '${digest}'," PARENT_SCOPE)
endfunction()

# What the service worker keeps: the page itself (its folder's address), the program under
# this build's address, and the rest.
set(TESSARK_PAGE_FILES "")
append_kept(TESSARK_PAGE_FILES "./" index.html)
foreach(file IN LISTS program)
  append_kept(TESSARK_PAGE_FILES "${file}?v=${TESSARK_BUILD}" "${file}")
endforeach()
foreach(file IN LISTS page_files)
  append_kept(TESSARK_PAGE_FILES "${file}" "${file}")
endforeach()
string(APPEND TESSARK_PAGE_FILES "\n")
stamp("${WEB}/sw.js" "${PAGE}/sw.js" TESSARK_VERSION_KEY TESSARK_PAGE_FILES)
