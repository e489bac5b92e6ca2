# `cmake --install <build> --prefix DIR`: the game under bin/, its assets (with the sounds
# the build renders) under share/zorvan/assets, where the installed program looks for them
# (engine/resources/AssetRoots.h), a menu entry and the icon in the sizes desktops look for.
include(GNUInstallDirs)

install(TARGETS zorvan RUNTIME DESTINATION bin)
if(ZORVAN_SHARED)
  # A shared build installs its libraries beside the program, which finds them from its own
  # location wherever the prefix is.
  install(TARGETS zorvan_engine zorvan_game LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set_target_properties(zorvan PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/zorvan/assets
        PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${ZORVAN_GEN_ASSET_DIR}/ DESTINATION share/zorvan/assets
        PATTERN ".*" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/zorvan.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${ZORVAN_ICON_SIZES})
  install(FILES ${ZORVAN_ICON_DIR}/hicolor/${size}x${size}/apps/zorvan.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The menu entry names the program by its installed path, so it starts whether or not the
# prefix's bin/ is on PATH. The icon goes by its theme name where desktops search the
# prefix's icons (/usr, /usr/local, ~/.local); elsewhere by its file.
set(ZORVAN_DESKTOP_IN "${CMAKE_SOURCE_DIR}/desktop/zorvan.desktop.in")
install(CODE "set(ZORVAN_DESKTOP_IN \"${ZORVAN_DESKTOP_IN}\")")
install(CODE [[
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  set(ZORVAN_EXEC "${prefix}/bin/zorvan")
  if(prefix STREQUAL "/usr" OR prefix STREQUAL "/usr/local" OR prefix STREQUAL "$ENV{HOME}/.local")
    set(ZORVAN_ICON "zorvan")
  else()
    set(ZORVAN_ICON "${prefix}/share/icons/hicolor/256x256/apps/zorvan.png")
  endif()
  set(out "$ENV{DESTDIR}${prefix}/share/applications/zorvan.desktop")
  message(STATUS "Installing: ${out}")
  configure_file("${ZORVAN_DESKTOP_IN}" "${out}" @ONLY)
]])
