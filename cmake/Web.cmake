# The web build (the `web` preset, emscripten): the libraries scripts/web-libs.sh built from
# Debian's sources, the headers that give the toolchain's older libc++ the standard names the
# code uses, and the settings every web program links with.
if(NOT SCRAPLINE_WEB_PREFIX OR NOT EXISTS "${SCRAPLINE_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "the web build needs the libraries of scripts/web-libs.sh: run "
                      "scripts/web.sh, or set SCRAPLINE_WEB_PREFIX to the folder it prints")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${SCRAPLINE_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${SCRAPLINE_WEB_PREFIX}")
# Our SDL, never the toolchain's own stand-in, which would download its port.
foreach(package SDL2 SDL2_ttf SDL2_mixer)
  set(${package}_DIR "${SCRAPLINE_WEB_PREFIX}/lib/cmake/${package}" CACHE PATH "" FORCE)
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} "${SCRAPLINE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/compat/web)
# clang 14 warns that the experimental coroutine names it finds through those headers go away
# in clang 15, whose libc++ has the standard ones and needs no stand-in.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${SCRAPLINE_WEB_PREFIX}/include)

# The scene data's JSON reader reports broken files by throwing, as on the desktop, so C++
# exceptions are caught (emscripten leaves them uncaught by default). No threads and no
# blocking waits: the browser calls the frames.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

# Unit tests run under node on the host's files, with the host's environment.
find_program(SCRAPLINE_NODE NAMES nodejs node REQUIRED)
# The font the page packs, where the tests under node find it.
set(SCRAPLINE_WEB_FONT "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf"
    CACHE FILEPATH "the face packed for the UI (Debian's fonts-nanum)")
if(NOT EXISTS "${SCRAPLINE_WEB_FONT}")
  message(FATAL_ERROR "the web build packs ${SCRAPLINE_WEB_FONT}: install fonts-nanum")
endif()
set(SCRAPLINE_WEB_TEST_FONT_DIR "${CMAKE_BINARY_DIR}/packed-fonts")
file(MAKE_DIRECTORY "${SCRAPLINE_WEB_TEST_FONT_DIR}")
file(CREATE_LINK "${SCRAPLINE_WEB_FONT}" "${SCRAPLINE_WEB_TEST_FONT_DIR}/NanumSquareRound-Bold.ttf"
     SYMBOLIC)
set(SCRAPLINE_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web_test_env.js")

# Libraries of component classes are linked whole (see Modules.cmake); wasm-ld takes the same
# flags as the desktop's linker, which CMake does not know for this platform.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
