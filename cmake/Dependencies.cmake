# Every library comes from a Debian package (cmake/setup.sh installs them). The WebAssembly
# build takes the same libraries compiled from Debian's sources (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
# SDL_mixer's header only: the sound backend opens the library itself when a window's sound
# starts (engine/audio/SdlMixerBackend.cpp), so a start does not load it and its codecs.
pkg_check_modules(SDL2_MIXER REQUIRED SDL2_mixer)
pkg_check_modules(LIBMD REQUIRED IMPORTED_TARGET libmd)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  set(ZORVAN_BENCH OFF)
endif()

add_library(zorvan_deps INTERFACE)
target_link_libraries(zorvan_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::LIBMD box2d::box2d nlohmann_json::nlohmann_json)
target_include_directories(zorvan_deps INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
