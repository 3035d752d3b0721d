# The browser build: emscripten with the libraries scripts/install-web-deps.sh built into a
# prefix (TD_WEB_DEPS), and the header-only libraries through its folder of links to them.
set(TD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "What install-web-deps.sh built")
# page: the game for the browser; node: the command-line program under node.
set(TD_WEB_TARGET "page" CACHE STRING "page or node")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TD_WEB_DEPS}/prefix")
list(PREPEND CMAKE_PREFIX_PATH "${TD_WEB_DEPS}/prefix")

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# Only static libraries are built; the game links them by their usual names.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
find_path(SQLite3_INCLUDE_DIR sqlite3.h REQUIRED)
find_library(SQLite3_LIBRARY sqlite3 REQUIRED)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SQLite3_LIBRARY}"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${SQLite3_INCLUDE_DIR}")

# Header-only: nlohmann-json, glm, CLI11, spdlog with fmt, from Debian's own headers.
set(TD_WEB_HEADERS "${TD_WEB_DEPS}/headers")
foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 spdlog::spdlog)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TD_WEB_HEADERS}")
endforeach()
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")

# What this C++ library lacks (web/compat), coroutines (they need wasm tail calls) and exceptions.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
# The compiler finds the coroutine names of web/compat in std::experimental and says so each time.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
# SDL's JavaScript needs two runtime functions kept; install-web-deps.sh writes them in a
# response file, as CMake and ninja mangle their `$`.
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 "@${TD_WEB_DEPS}/sdl2-link.rsp")

if(TD_WEB_TARGET STREQUAL "page")
  set(TD_ASSET_DIR "/assets")
  # The analytics' name for a game in the browser; the node program is a command-line tool.
  add_compile_definitions(TD_PLATFORM_NAME="WebGLPlayer")
endif()

# The program's link for the page (assets packed into tumbledown.data, saves on IndexedDB, the
# state hook the browser tests read) or for node (the real disk, the command line's exit codes).
function(td_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  if(TD_WEB_TARGET STREQUAL "page")
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/web/StateHook.cpp")
    target_link_options(${target} PRIVATE -sENVIRONMENT=web -lidbfs.js
      "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
      "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
      "-sEXPORTED_FUNCTIONS=_main,_TumbledownState"
      "-sEXPORTED_RUNTIME_METHODS=ccall")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  else()
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
endfunction()
