# The game for the browser: the same front end over SDL2 built for WebAssembly,
# driven by the browser's frame callback. scripts/web configures this with
# emcmake and the prefix of its libraries.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

set(BRICKFIELD_WEB_FONTS "" CACHE PATH "Folder of the subset fonts to ship")

add_executable(brickfield ${APP_SHARED_SOURCES} src/app/main.cpp src/app/BrowserLoop.cpp src/app/BrowserPlatform.cpp
    src/app/BrowserAdvertising.cpp src/app/BrowserAnalytics.cpp)
brickfield_layer_includes(brickfield app)
target_include_directories(brickfield SYSTEM PRIVATE ${CMAKE_PREFIX_PATH}/include ${CMAKE_PREFIX_PATH}/include/stb)
target_link_libraries(brickfield PRIVATE brickfield_sim brickfield_sound SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static
    SDL2_mixer::SDL2_mixer-static PkgConfig::FRIBIDI PkgConfig::HARFBUZZ)
target_include_directories(brickfield_engine SYSTEM PUBLIC ${CMAKE_PREFIX_PATH}/include)
# The packed files go into brickfield.data at link time: a changed one links again.
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${BRICKFIELD_WEB_FONTS}/*)
set_target_properties(brickfield PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_PACKED};${CMAKE_SOURCE_DIR}/web/save-read.js")

# Size before speed: a phone downloads every byte before the game starts. The
# game's own code at -Oz with link-time optimisation (the libraries come
# prebuilt from scripts/web). Measured on the wasm, brotli'd: -O3 1068 KB,
# -Oz when linking 1065 KB, the game compiled at -Oz 1023 KB, with LTO 1013 KB.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto")
target_link_options(brickfield PRIVATE -Oz -flto)
# brickfield.js.symbols names the wasm's functions by number (for a stack or a size breakdown); the wasm stays as it is.
target_link_options(brickfield PRIVATE --emit-symbol-map)

# Inline, the generator mangles the '$' of these names.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
target_link_options(brickfield PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    # The game asks for no WebGL extension: enabling them all cost 85 ms of the start at a quarter of the CPU.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','callMain','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/save-read.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${BRICKFIELD_WEB_FONTS}@/fonts")
