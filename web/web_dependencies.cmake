# The browser build's libraries, as web/build_libs.sh installs them under HADAL_WEB_PREFIX
# (static SDL builds install CMake packages, not pkg-config files). Defines the same targets the
# desktop build gets from the system: box2d::box2d, fmt::fmt, nlohmann_json::nlohmann_json,
# CLI11::CLI11, SQLite::SQLite3 and hadal_sdl.
if(NOT HADAL_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs -DHADAL_WEB_PREFIX=<folder of web/build_libs.sh>; use web/build.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HADAL_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${HADAL_WEB_PREFIX}")
# Each package from our prefix by its own folder: emscripten's sysroot has an SDL2 package of its
# own, which would fetch emscripten's SDL port from the network.
foreach(package box2d fmt freetype SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  set(${package}_DIR "${HADAL_WEB_PREFIX}/lib/cmake/${package}")
endforeach()
foreach(package CLI11 nlohmann_json)
  set(${package}_DIR "${HADAL_WEB_PREFIX}/share/cmake/${package}")
endforeach()

# C++ exceptions as wasm exceptions everywhere: an asset error is an error, not a dead page.
add_compile_options(-fwasm-exceptions)
# The coroutines compile against this libc++'s std::experimental names, which clang 14 warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
# SDL2_image reads and writes PNG with its built-in decoder and encoder here, yet its package
# file still asks for libpng: an empty stand-in answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(freetype REQUIRED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${HADAL_WEB_PREFIX}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${HADAL_WEB_PREFIX}/include")

add_library(hadal_sdl INTERFACE)
target_link_libraries(hadal_sdl INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                                          SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static freetype)
# The sources include <SDL.h>, as with the desktop's pkg-config flags.
target_include_directories(hadal_sdl INTERFACE "${HADAL_WEB_PREFIX}/include/SDL2")
