# The browser build (emcmake cmake): the libraries come from the prefix that
# web/build-deps.sh fills (BURGER_WEB_PREFIX), under the target names the
# desktop build gets from pkg-config and CMake packages. The generated assets
# are the desktop build's (BURGER_WEB_ASSETS): the generators run natively.
set(BURGER_WEB_PREFIX "" CACHE PATH "Where web/build-deps.sh installed the browser's libraries")
set(BURGER_WEB_ASSETS "" CACHE PATH "The desktop build's assets folder, packed into the page")
if(NOT EXISTS "${BURGER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BURGER_WEB_PREFIX (${BURGER_WEB_PREFIX}) holds no browser libraries: run web/build-deps.sh")
endif()
set(web_lib ${BURGER_WEB_PREFIX}/lib)
set(web_inc ${BURGER_WEB_PREFIX}/include)

# The few standard headers the browser's library lacks (web/include).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# C++ exceptions are caught (the loaders report bad files by catching them).
add_compile_options(-fwasm-exceptions)
# The coroutines go through std::experimental there (web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${web_inc}/SDL2 ${web_inc}/freetype2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2_image.a
  ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a)

add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE ${web_inc})
target_link_libraries(PkgConfig::SQLITE INTERFACE ${web_lib}/libsqlite3.a)

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE ${web_inc})
target_link_libraries(box2d::box2d INTERFACE ${web_lib}/libbox2d.a)

# Header-only: the distribution's copy, which web/build-deps.sh puts into the prefix.
# Its own include folder, since the libraries that use it (data, records, app)
# get none of SDL's, SQLite's or Box2D's.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_inc})
