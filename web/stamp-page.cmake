# Completes the page folder once the program is built: copies the manifest and the icons, and
# writes index.html and sw.js from their sources here with this build's keys put in.
#   cmake -DWEB=<this folder> -DPAGE=<page folder> -P stamp-page.cmake
#
# TESSARK_BUILD (in index.html and sw.js) is derived from the program's .js and .wasm: the page
# asks for them as tessark.js?v=TESSARK_BUILD, so no cache can hand a page the program of
# another build. TESSARK_VERSION_KEY (in sw.js) is derived from every file the page needs: any
# change makes a new service worker, which keeps the new set and deletes the old one.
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

# What the service worker keeps: the page itself (its folder's address), the program under
# this build's address, and the rest.
set(TESSARK_PAGE_FILES "'./'")
foreach(file IN LISTS program)
  string(APPEND TESSARK_PAGE_FILES ", '${file}?v=${TESSARK_BUILD}'")
endforeach()
foreach(file IN LISTS page_files)
  string(APPEND TESSARK_PAGE_FILES ", '${file}'")
endforeach()
stamp("${WEB}/sw.js" "${PAGE}/sw.js" TESSARK_VERSION_KEY TESSARK_PAGE_FILES)
