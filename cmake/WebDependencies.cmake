# The libraries of the WebAssembly build: tools/web/build-libs.sh compiles SDL2, SDL2_image,
# SDL2_ttf with FreeType, SDL2_mixer, Box2D and libmd from Debian's source packages into one
# prefix, given here as ZORVAN_WEB_PREFIX. nlohmann-json is header-only and comes from the
# system's package. Tests, benchmarks and the native tools are not part of this build.
set(ZORVAN_WEB_PREFIX "" CACHE PATH "prefix with the WebAssembly libraries (tools/web/build-libs.sh)")
if(NOT EXISTS "${ZORVAN_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "ZORVAN_WEB_PREFIX (${ZORVAN_WEB_PREFIX}) holds no WebAssembly SDL2; build it with tools/web/build-libs.sh")
endif()
set(ZORVAN_TESTS OFF CACHE BOOL "" FORCE)
set(ZORVAN_BENCH OFF CACHE BOOL "" FORCE)

# Static libraries, each before the ones it uses.
set(_web_libs SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 box2d md)
add_library(zorvan_deps INTERFACE)
foreach(_lib ${_web_libs})
  set(_file "${ZORVAN_WEB_PREFIX}/lib/lib${_lib}.a")
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "${_file} is missing; rebuild the prefix with tools/web/build-libs.sh")
  endif()
  target_link_libraries(zorvan_deps INTERFACE "${_file}")
endforeach()
target_include_directories(zorvan_deps INTERFACE "${ZORVAN_WEB_PREFIX}/include" "${ZORVAN_WEB_PREFIX}/include/SDL2")

# Only nlohmann's own folder from the host's include tree: the rest of /usr/include is for
# the host, never for WebAssembly.
find_path(ZORVAN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT ZORVAN_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)")
endif()
set(_json_dir "${CMAKE_BINARY_DIR}/web-include")
file(COPY "${ZORVAN_JSON_INCLUDE}/nlohmann" DESTINATION "${_json_dir}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_json_dir}")

# Standard headers emscripten's libc++ lacks (tools/web/include says which and why).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include)

# The game catches exceptions where a broken template or stored file must not end it (a read
# error names the file instead), so the browser build keeps C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A routine awaiting another hands over to it with a tail call (the standard's symmetric
# transfer), which clang can only emit for WebAssembly with tail calls on.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)


# Programs link the engine and game libraries whole; CMake knows how for the desktop linkers
# only, and emscripten's wasm-ld takes the same flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
