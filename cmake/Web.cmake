# The browser build: the engine, the game and a page, compiled by emscripten into
# robogrip.html (which scripts/web.sh copies to build/web/index.html), robogrip.js,
# robogrip.wasm and robogrip.data (the content folder and the interface fonts).
#
# Bullet comes built for the browser from ROBOGRIP_BULLET_ROOT (scripts/web.sh builds it from
# Debian's source package). The header-only libraries (nlohmann-json, stb, tinygltf) are
# Debian's, taken from /usr/include one folder at a time so that no host system header
# comes along.

set(ROBOGRIP_BULLET_ROOT "" CACHE PATH "Bullet built with emscripten (include/bullet, lib)")
if(NOT EXISTS "${ROBOGRIP_BULLET_ROOT}/include/bullet/btBulletDynamicsCommon.h")
  message(FATAL_ERROR "no Bullet built for the browser in ROBOGRIP_BULLET_ROOT='${ROBOGRIP_BULLET_ROOT}' (scripts/web.sh builds it)")
endif()

# The fonts are packed from ROBOGRIP_WEB_FONT_DIR (scripts/web.sh subsets Debian's DejaVu
# faces there) to the path the desktop reads them from.
set(ROBOGRIP_FONT_DIR "/usr/share/fonts/truetype/dejavu")
set(ROBOGRIP_WEB_FONT_DIR "${ROBOGRIP_FONT_DIR}" CACHE PATH "DejaVuSans.ttf and DejaVuSans-Bold.ttf for the page")
foreach(header /usr/include/nlohmann/json.hpp /usr/include/stb/stb_truetype.h /usr/include/tiny_gltf.h
               "${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans.ttf" "${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
  if(NOT EXISTS "${header}")
    message(FATAL_ERROR "missing ${header} (scripts/install-deps.sh installs it)")
  endif()
endforeach()
set(_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_host_headers}")
file(CREATE_LINK /usr/include/nlohmann "${_host_headers}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/tiny_gltf.h "${_host_headers}/tiny_gltf.h" SYMBOLIC)

# Exceptions are part of the engine's contract (a failing component is logged, the frame
# goes on): WebAssembly's own exception handling carries them.
add_compile_options(-fwasm-exceptions -Wall -Wextra -Wpedantic -Werror)
# This libc++ has only <experimental/coroutine> (src/platform/scene/Coroutine.h), which
# clang 14 calls deprecated at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

add_library(web_bullet INTERFACE)
target_include_directories(web_bullet SYSTEM INTERFACE "${ROBOGRIP_BULLET_ROOT}/include/bullet")
target_link_libraries(web_bullet INTERFACE
  "${ROBOGRIP_BULLET_ROOT}/lib/libBulletDynamics.a"
  "${ROBOGRIP_BULLET_ROOT}/lib/libBulletCollision.a"
  "${ROBOGRIP_BULLET_ROOT}/lib/libLinearMath.a")

# The engine layer without the desktop's window, sound device and offscreen EGL context,
# with the browser's backends instead.
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/window/|/Sdl2AudioBackend\\.cpp$|/EglContext\\.cpp$|/OffscreenRenderer\\.cpp$")
add_library(robogrip_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(robogrip_platform PUBLIC src)
target_include_directories(robogrip_platform SYSTEM PUBLIC "${_host_headers}" /usr/include/stb)
target_link_libraries(robogrip_platform PUBLIC web_bullet)

# The desktop links the compiled halves of stb and tinygltf from Debian's libstb and
# libtinygltf; here they are compiled from the same headers, once, with their own warnings.
set(_implementations "${CMAKE_BINARY_DIR}/host-headers/implementations.cpp")
file(WRITE "${_implementations}" [=[
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <tiny_gltf.h>
]=])
target_sources(robogrip_platform PRIVATE "${_implementations}")
set_source_files_properties("${_implementations}" PROPERTIES COMPILE_OPTIONS "-w;-Wno-error")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/(platform|app|autoplay)/|/src/[^/]+/bot/")
add_library(robogrip_game STATIC ${GAME_SOURCES})
target_link_libraries(robogrip_game PUBLIC robogrip_platform)

file(GLOB_RECURSE BOT_SOURCES CONFIGURE_DEPENDS src/autoplay/*.cpp src/*/bot/*.cpp)
add_library(robogrip_bot STATIC ${BOT_SOURCES})
target_link_libraries(robogrip_bot PUBLIC robogrip_game)

# The program: the page's main and what it shares with the desktop's commands.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/web/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/(main|Program|PlayCommand|ShotCommand)\\.cpp$")
add_executable(robogrip ${APP_SOURCES})
target_link_libraries(robogrip PRIVATE robogrip_bot)
target_compile_definitions(robogrip PRIVATE ROBOGRIP_CONTENT_DIR="/content")
set_target_properties(robogrip PROPERTIES SUFFIX ".html")

set(_page "${CMAKE_SOURCE_DIR}/src/app/web")
target_link_options(robogrip PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # Debian's emcc 3.1.6 fails to call its HTML minifier
  -lidbfs.js -lopenal
  "--shell-file=${_page}/shell.html"
  "--pre-js=${_page}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--preload-file=${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans.ttf@${ROBOGRIP_FONT_DIR}/DejaVuSans.ttf"
  "--preload-file=${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${ROBOGRIP_FONT_DIR}/DejaVuSans-Bold.ttf")
# The content folder is packed into robogrip.data at link time, so an edited level relinks.
file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET robogrip APPEND PROPERTY LINK_DEPENDS "${_page}/shell.html" "${_page}/pre.js" ${_content}
  "${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans.ttf" "${ROBOGRIP_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
