# The browser build of the game program: zorvan.html (the page, from tools/web/shell.html),
# zorvan.js, zorvan.wasm and zorvan.data (the assets the page downloads into its memory file
# system). tools/web/build.sh configures it; ./play.sh --web builds and serves it.
#
# The sounds and icons are rendered by native tools, so they come from a native build tree
# (ZORVAN_WEB_NATIVE_BUILD) that has built the zorvan_assets and zorvan_icons targets.
set(ZORVAN_WEB_NATIVE_BUILD "" CACHE PATH "native build tree with the rendered sounds (assets/music) and icons")
if(NOT EXISTS "${ZORVAN_WEB_NATIVE_BUILD}/assets/music/.sfxsynth.stamp")
  message(FATAL_ERROR "ZORVAN_WEB_NATIVE_BUILD (${ZORVAN_WEB_NATIVE_BUILD}) has no rendered sounds; build its zorvan_assets target first")
endif()
set(_web "${CMAKE_SOURCE_DIR}/tools/web")
set(_icon_png "${ZORVAN_WEB_NATIVE_BUILD}/icons/hicolor/256x256/apps/zorvan.png")

# The fonts the desktop finds installed, at the same paths inside the page's file system. The
# CJK font is cut down to the characters the game's texts use (it is most of the download
# otherwise).
set(_text_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(_display_font /usr/share/fonts/truetype/play/Play-Bold.ttf)
foreach(_font ${_text_font} ${_display_font})
  if(NOT EXISTS ${_font})
    message(FATAL_ERROR "${_font} is missing (cmake/setup.sh installs the fonts)")
  endif()
endforeach()
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/binaryData/*.txt ${CMAKE_SOURCE_DIR}/assets/prefabs/*.json)
set(_subset "${CMAKE_BINARY_DIR}/web-fonts/wqy-microhei-subset.ttf")
add_custom_command(OUTPUT ${_subset}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
  COMMAND /usr/bin/python3 ${_web}/font_subset.py ${_text_font} ${_subset} ${_texts}
  DEPENDS ${_web}/font_subset.py ${_texts}
  COMMENT "Cutting the CJK font down to the game's characters"
  VERBATIM)
add_custom_target(zorvan_web_fonts DEPENDS ${_subset})
add_dependencies(zorvan zorvan_web_fonts)

file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB _music CONFIGURE_DEPENDS ${ZORVAN_WEB_NATIVE_BUILD}/assets/music/*.wav)
set_target_properties(zorvan PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${_web}/shell.html;${_web}/page.js;${_subset};${_assets};${_music}")
target_link_options(zorvan PRIVATE
  # No SDL from emscripten's ports: they would be downloaded. Ours are in zorvan_deps.
  -sUSE_SDL=0
  -sENVIRONMENT=web
  # emcc 3.1.6 cannot run its HTML minifier (it hands it a nested argument list).
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sDISABLE_EXCEPTION_CATCHING=0
  # SDL's Web Audio and timer code call these page helpers of emscripten's.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library-funcs.json
  -sEXPORTED_FUNCTIONS=_main,_zorvan_report,_htons,_ntohs,_htonl
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS
  -lidbfs.js
  --shell-file ${_web}/shell.html
  --pre-js ${_web}/page.js
  --use-preload-cache=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ZORVAN_WEB_NATIVE_BUILD}/assets/music@/assets/music"
  "SHELL:--preload-file ${_subset}@${_text_font}"
  "SHELL:--preload-file ${_display_font}@${_display_font}"
  "SHELL:--exclude-file *.md"
  "SHELL:--exclude-file .*")
# EM_ASM blocks name their arguments $0, $1... (after the warnings' -Wpedantic, which warns).
target_compile_options(zorvan_engine PRIVATE -Wno-dollar-in-identifier-extension)
# The coroutines live under experimental/ in this libc++ (tools/web/include/coroutine); clang
# notes so at every routine.
foreach(_target zorvan_engine zorvan_game zorvan)
  target_compile_options(${_target} PRIVATE -Wno-deprecated-experimental-coroutine)
endforeach()

# The icon beside the page (the browser tab's and a phone's home screen's).
add_custom_command(TARGET zorvan POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/icons/zorvan.svg $<TARGET_FILE_DIR:zorvan>/zorvan.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${_icon_png} $<TARGET_FILE_DIR:zorvan>/zorvan.png
  VERBATIM)
