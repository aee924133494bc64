# The C libraries of the web build, static, from the prefix scripts/web-libs
# fills (GAME_WEB_PREFIX, default <build>/deps/prefix): SDL2 and its satellite
# libraries through their CMake packages (which install no pkg-config file
# when static), the others through their pkg-config files with the flags of
# static linking.
set(GAME_WEB_PREFIX "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Prefix of the web build's C libraries (scripts/web-libs)")
if(NOT EXISTS "${GAME_WEB_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "No web libraries in ${GAME_WEB_PREFIX}: run scripts/deps --web, then scripts/web-libs")
endif()
find_program(GAME_PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "${GAME_WEB_PREFIX}/lib/pkgconfig:${GAME_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# game_web_library(TARGET module...): an interface target with the modules'
# include folders and static link flags.
function(game_web_library target)
  execute_process(COMMAND ${GAME_PKG_CONFIG} --static --cflags-only-I ${ARGN}
                  OUTPUT_VARIABLE incs RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The web libraries lack ${ARGN} (run scripts/web-libs)")
  endif()
  execute_process(COMMAND ${GAME_PKG_CONFIG} --static --libs ${ARGN}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(incs UNIX_COMMAND "${incs}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  list(TRANSFORM incs REPLACE "^-I" "")
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${incs})
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()

list(APPEND CMAKE_PREFIX_PATH "${GAME_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${GAME_WEB_PREFIX}")
# Only from the prefix: emscripten's own system folder has an SDL2 package
# that stands for its downloaded port.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED CONFIG PATHS "${GAME_WEB_PREFIX}/lib/cmake/${lib}"
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endforeach()
add_library(web_sdl INTERFACE)
target_link_libraries(web_sdl INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                      SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
game_web_library(web_jansson jansson)
game_web_library(web_plist libplist-2.0)
game_web_library(web_sqlite sqlite3)
game_web_library(web_zlib zlib)
game_web_library(web_image lodepng libdeflate libjpeg)
set(GAME_SDL_TARGETS web_sdl)
set(GAME_JANSSON_TARGETS web_jansson)
set(GAME_PLIST_TARGETS web_plist)
set(GAME_SQLITE_TARGETS web_sqlite)
set(GAME_ZLIB_TARGETS web_zlib)
set(GAME_IMAGE_TARGETS web_image)

# The effect decoders: dr_mp3 and stb_vorbis from SDL_mixer's Debian source,
# as scripts/deps --web unpacked it (the newest version there; WEB_DEPS_SRC
# names another folder, as for scripts/web-libs). Set empty, SDL_mixer's
# loader decodes MP3 and Ogg effects whole.
if(NOT DEFINED GAME_SOUND_DECODER_SOURCES)
  set(web_deps_src "${CMAKE_BINARY_DIR}/deps/src")
  if(DEFINED ENV{WEB_DEPS_SRC})
    set(web_deps_src "$ENV{WEB_DEPS_SRC}")
  endif()
  file(GLOB web_mixer_codecs LIST_DIRECTORIES true "${web_deps_src}/libsdl2-mixer-*/src/codecs")
  list(SORT web_mixer_codecs COMPARE NATURAL)
  if(NOT web_mixer_codecs)
    message(FATAL_ERROR "No SDL_mixer source in ${web_deps_src} (run scripts/deps --web)")
  endif()
  list(POP_BACK web_mixer_codecs web_mixer_codecs_newest)
  set(GAME_SOUND_DECODER_SOURCES "${web_mixer_codecs_newest}" CACHE PATH
      "SDL_mixer's src/codecs folder: decode effects with its dr_mp3 and stb_vorbis")
endif()
