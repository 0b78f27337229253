# The Windows build (MinGW-w64 from Debian, cmake/mingw-w64-x86_64.cmake): the SDL family comes
# from scripts/win-deps as static libraries, whose packages export only the *-static targets.
# Giving them the desktop names keeps every target_link_libraries of the project the same.
foreach(package SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${package}::${package})
    if(NOT TARGET ${package}::${package}-static)
      message(FATAL_ERROR "${package}: neither ${package}::${package} nor ${package}::${package}-static "
                          "was found; run scripts/win-deps and set TESSARK_WIN_PREFIX")
    endif()
    add_library(${package}::${package} ALIAS ${package}::${package}-static)
  endif()
endforeach()
if(NOT TARGET SDL2::SDL2main)
  message(FATAL_ERROR "SDL2::SDL2main was not found; run scripts/win-deps")
endif()

# One .exe that needs only Windows' own DLLs: the C and C++ runtimes and winpthread linked in.
add_link_options(-static)
