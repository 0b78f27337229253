# The browser build (Emscripten): the SDL family comes from scripts/wasm-deps as static
# libraries, whose packages export only the *-static targets. Giving them the desktop names
# keeps every target_link_libraries of the project the same on both platforms.
foreach(package SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${package}::${package})
    if(NOT TARGET ${package}::${package}-static)
      message(FATAL_ERROR "${package}: neither ${package}::${package} nor ${package}::${package}-static "
                          "was found; run scripts/wasm-deps and set TESSARK_WASM_PREFIX")
    endif()
    add_library(${package}::${package} ALIAS ${package}::${package}-static)
  endif()
endforeach()

# The static folder that any web host can serve: the page, the program's .js and .wasm.
set(TESSARK_WEB_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
