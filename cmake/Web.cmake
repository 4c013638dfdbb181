# The browser build's libraries, from the WebAssembly prefix that scripts/web-deps builds
# (LANESHIFT_WASM_PREFIX), under the target names the native build gets from find_package and
# pkg-config, so that src/ links them the same way.
if(NOT LANESHIFT_WASM_PREFIX OR NOT EXISTS "${LANESHIFT_WASM_PREFIX}/complete")
  message(FATAL_ERROR "LANESHIFT_WASM_PREFIX must name the prefix scripts/web-deps prints")
endif()
set(wasm_include ${LANESHIFT_WASM_PREFIX}/include)
set(wasm_lib ${LANESHIFT_WASM_PREFIX}/lib)

# Exceptions are caught in the game (scene and settings errors), so they are on everywhere.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -sUSE_SDL=0)
add_link_options(-fexceptions -sUSE_SDL=0)
# No threads in the page: asynchronous scene loads parse at the swap.
add_compile_definitions(LANESHIFT_NO_THREADS)
# emscripten's libc++ has <coroutine> only under std::experimental.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/app/web/include)

function(wasm_library name)
  add_library(${name} INTERFACE IMPORTED)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  list(TRANSFORM arg_LIBS PREPEND ${wasm_lib}/lib)
  list(TRANSFORM arg_LIBS APPEND .a)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

wasm_library(SQLite::SQLite3 INCLUDES ${wasm_include} LIBS sqlite3)
wasm_library(nlohmann_json::nlohmann_json INCLUDES ${wasm_include})
wasm_library(PkgConfig::BULLET INCLUDES ${wasm_include}/bullet
             LIBS BulletDynamics BulletCollision LinearMath)
# SDL2's own (emscripten's SDL port fetches from the internet; it is off).
wasm_library(PkgConfig::FRONTEND INCLUDES ${wasm_include}/SDL2 ${wasm_include}
             LIBS SDL2_ttf freetype SDL2_mixer SDL2)
# SDL2's audio calls these from its JavaScript, which cannot name what it needs (a file, so that
# no shell reads the dollars).
file(WRITE ${CMAKE_BINARY_DIR}/sdl2-library-functions.json
     "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_property(
  TARGET PkgConfig::FRONTEND
  PROPERTY INTERFACE_LINK_OPTIONS
           "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl2-library-functions.json")
add_library(Threads::Threads INTERFACE IMPORTED)
