# The game as a web page: the shell's App with the page's host
# (platform/web), linked by emscripten into site/: game.html (copied to
# index.html), game.js, game.wasm, game.data (the asset pack, preloaded at
# /assets) and the page's scripts.
set(GAME_WEB_ASSET_PACK "${CMAKE_SOURCE_DIR}/build/assets/pack" CACHE PATH
    "The asset pack the page preloads (a desktop build's generated pack)")
if(NOT IS_DIRECTORY "${GAME_WEB_ASSET_PACK}")
  message(FATAL_ERROR "No asset pack at ${GAME_WEB_ASSET_PACK}: build the desktop tree first "
                      "(cmake --build build --target asset_pack) or set GAME_WEB_ASSET_PACK")
endif()
set(GAME_WEB_ICON_DIR "${CMAKE_SOURCE_DIR}/build/assets/icons" CACHE PATH
    "The page's icons, icon-192.png and icon-512.png (a desktop build's asset_icons)")
if(NOT EXISTS "${GAME_WEB_ICON_DIR}/.stamp")
  message(FATAL_ERROR "No icons at ${GAME_WEB_ICON_DIR}: build the desktop tree first "
                      "(cmake --build build --target asset_icons) or set GAME_WEB_ICON_DIR")
endif()
set(GAME_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(web_dir "${CMAKE_SOURCE_DIR}/platform/web")

# Debian's python, which has the DevTools protocol's websocket client (python3-websocket).
find_program(GAME_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT GAME_WEB_PYTHON)
  find_program(GAME_WEB_PYTHON python3 REQUIRED)
endif()
find_program(GAME_WEB_NODE NAMES node nodejs REQUIRED)

# The pack as preloaded: each content once, copies made links by the page.
set(web_pack "${CMAKE_BINARY_DIR}/pack")
add_custom_command(OUTPUT "${web_pack}/.stamp" "${GAME_WEB_SITE}/packlinks.js"
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${GAME_WEB_SITE}"
                   COMMAND ${GAME_WEB_PYTHON} "${web_dir}/dedupe_pack.py" "${GAME_WEB_ASSET_PACK}" "${web_pack}"
                           "${GAME_WEB_SITE}/packlinks.js"
                   DEPENDS "${GAME_WEB_ASSET_PACK}/.stamp" "${web_dir}/dedupe_pack.py" VERBATIM)
add_custom_target(web_pack DEPENDS "${web_pack}/.stamp")

# The image files each scene loads, recorded by the desktop build beside its
# pack: the page decodes them ahead. Without it every picture is decoded when
# first used.
get_filename_component(web_scene_images_file "${GAME_WEB_ASSET_PACK}/../scene-images.txt" ABSOLUTE)
set(web_scene_images "")
if(EXISTS "${web_scene_images_file}")
  set(web_scene_images "--preload-file=${web_scene_images_file}@/assets/scene-images.txt")
else()
  message(WARNING "No scene image table at ${web_scene_images_file}: the page decodes no picture ahead")
endif()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${web_dir}/*.cpp)
add_executable(game ${WEB_SOURCES})
add_dependencies(game web_pack)
target_link_libraries(game PRIVATE shelllib)
set_target_properties(game PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${GAME_WEB_SITE}")
# Debian's emscripten runs its JavaScript tools with the node on PATH, which
# may not look in Debian's module folder.
if(IS_DIRECTORY /usr/share/nodejs)
  set_target_properties(game PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
target_link_options(game PRIVATE
  "--shell-file=${web_dir}/shell.html"
  "--preload-file=${web_pack}@/assets"
  ${web_scene_images}
  "--exclude-file=*.stamp"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sFORCE_FILESYSTEM=1
  # Debian's emscripten fails calling its HTML minifier; the page is small anyway.
  -sMINIFY_HTML=0
  "--js-library=${web_dir}/runtime_deps.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[game_runtime_deps]")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html" "${web_dir}/runtime_deps.js" "${web_pack}/.stamp")
add_custom_command(TARGET game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${GAME_WEB_SITE}/game.html" "${GAME_WEB_SITE}/index.html"
  VERBATIM)
# The page's own scripts, copied whenever they change.
set(web_scripts "")
foreach(f host.js standin.js manifest.webmanifest)
  add_custom_command(OUTPUT "${GAME_WEB_SITE}/${f}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${web_dir}/${f}" "${GAME_WEB_SITE}/${f}"
                     DEPENDS "${web_dir}/${f}" VERBATIM)
  list(APPEND web_scripts "${GAME_WEB_SITE}/${f}")
endforeach()
# The page's icons, drawn beside the pack (the desktop tree's asset_icons).
foreach(f icon-192.png icon-512.png)
  add_custom_command(OUTPUT "${GAME_WEB_SITE}/${f}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${GAME_WEB_ICON_DIR}/${f}" "${GAME_WEB_SITE}/${f}"
                     DEPENDS "${GAME_WEB_ICON_DIR}/.stamp" VERBATIM)
  list(APPEND web_scripts "${GAME_WEB_SITE}/${f}")
endforeach()
add_custom_target(web_scripts ALL DEPENDS ${web_scripts})

# The service worker keeping this build's files; brotli and gzip copies
# beside each file of the page, for hosts that serve them.
set(web_files index.html game.js game.wasm game.data host.js standin.js packlinks.js icon-192.png icon-512.png manifest.webmanifest)
add_custom_target(web_compressed ALL
  COMMAND ${GAME_WEB_NODE} "${web_dir}/make_sw.js" "${web_dir}/sw.js" "${GAME_WEB_SITE}" ${web_files}
  COMMAND ${GAME_WEB_NODE} "${web_dir}/compress.js" ${web_files} sw.js
  WORKING_DIRECTORY "${GAME_WEB_SITE}" VERBATIM)
add_dependencies(web_compressed game web_scripts web_pack)

# The page in headless chromium against the desktop program of the desktop
# tree (GAME_WEB_DESKTOP): its autoplay, pictures, store and input.
set(GAME_WEB_DESKTOP "${CMAKE_SOURCE_DIR}/build/bin/game" CACHE FILEPATH
    "The desktop program the browser tests compare the page with")
enable_testing()
foreach(t autoplay touch host store tabs ends screen loading)
  add_test(NAME web_${t}
           COMMAND ${GAME_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/test_page.py ${t}
                   ${GAME_WEB_SITE} ${GAME_WEB_DESKTOP} ${GAME_WEB_ASSET_PACK})
endforeach()

# Effects in the page bounded by what they decode to: the sounds the desktop
# tree's sound_fixtures writes, each in place of Home's click.
get_filename_component(web_desktop_bin "${GAME_WEB_DESKTOP}" DIRECTORY)
set(GAME_WEB_SOUND_FIXTURES "${web_desktop_bin}/sound_fixtures" CACHE FILEPATH
    "The desktop tree's program that writes the sounds of web_sounds")
add_test(NAME web_sounds
         COMMAND ${GAME_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/test_sounds.py ${GAME_WEB_SITE}
                 ${GAME_WEB_SOUND_FIXTURES})
