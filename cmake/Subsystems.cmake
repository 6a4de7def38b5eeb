# Each source folder is one static library; the game executable links them all.
# Folders are globbed so that adding a file needs no edit here.
#
# The folders are layers: a library includes and links only its own folder and
# the libraries it names below. Each library offers its headers through a folder
# of the build tree that holds one link, <build>/layers/<dir>/<dir> -> <source>/<dir>,
# and a user gets that folder only by linking the library, so
# `#include "run/game_controller.h"` in hud/ is "no such file", not a quiet
# climb upwards. `#include "../..."` is refused at configure time.

# The layers, lowest first, and what each may use: PUBLIC what its headers
# include (handed on to its users), PRIVATE what only its .cpp files include.
# SDL, SQLite and Box2D stay inside platform/: its headers must not include them.
set(BURGER_LAYERS
  #  folder   uses
  "platform  PRIVATE PkgConfig::SDL2 PkgConfig::SQLITE box2d::box2d nlohmann_json::nlohmann_json"
  "data      PUBLIC platform                 PRIVATE nlohmann_json::nlohmann_json"
  "design    PUBLIC data platform"
  "sound     PUBLIC platform"
  "effects   PUBLIC platform                 PRIVATE data design"
  "hud       PUBLIC data platform            PRIVATE design"
  "records   PUBLIC data platform            PRIVATE design effects sound nlohmann_json::nlohmann_json"
  "story     PUBLIC data platform            PRIVATE records sound"
  "credits   PUBLIC platform                 PRIVATE data records sound"
  "run       PUBLIC data design effects hud records sound story platform   PRIVATE credits"
)

# A "../" climb would step out of the view the include folders give, and SDL,
# SQLite or Box2D named outside platform/ (or in its headers) would spread the
# engine's libraries upwards: both stop the configure (cmake/CheckIncludes.cmake).
function(burger_refuse_climbs dir)
  include(${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  burger_check_includes(${CMAKE_SOURCE_DIR} ${dir} problems)
  if(problems)
    message(FATAL_ERROR "${problems}")
  endif()
endfunction()

# <build>/layers/<dir>, holding the one link to the source folder.
function(burger_layer_include_dir dir out)
  set(view ${CMAKE_BINARY_DIR}/layers/${dir})
  file(MAKE_DIRECTORY ${view})
  # Made again at each configure, so that a moved source tree is followed.
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# A library of one folder: its sources, its one-link include folder (public, so
# that it reaches exactly the libraries that link this one) and its uses.
# Names in the uses that are folders mean burger_<folder>.
function(burger_library dir)
  set(name burger_${dir})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  burger_layer_include_dir(${dir} view)
  target_include_directories(${name} PUBLIC ${view})
  set(uses)
  foreach(use IN LISTS ARGN)
    if(use STREQUAL "PUBLIC" OR use STREQUAL "PRIVATE" OR use MATCHES "::")
      list(APPEND uses ${use})
    else()
      list(APPEND uses burger_${use})
    endif()
  endforeach()
  target_link_libraries(${name} ${uses})
  burger_refuse_climbs(${dir})
endfunction()

set(BURGER_GAME_DIRS)
foreach(row IN LISTS BURGER_LAYERS)
  string(REGEX REPLACE "[ ]+" ";" row "${row}")
  list(POP_FRONT row dir)
  burger_library(${dir} ${row})
  if(NOT dir STREQUAL "platform")
    list(APPEND BURGER_GAME_DIRS ${dir})
  endif()
endforeach()

# What tests, benchmarks and the soak build against: the whole game (the top
# layer brings the rest along), with every folder and the engine's libraries in
# view, since a test may reach into any layer.
add_library(burger_everything INTERFACE)
target_include_directories(burger_everything INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(burger_everything INTERFACE burger_run PkgConfig::SDL2 PkgConfig::SQLITE
                      box2d::box2d nlohmann_json::nlohmann_json)
set(BURGER_GAME_LIBS burger_everything)

# The browser build packs the desktop build's assets (cmake/Web.cmake) and
# builds neither the generators nor the tests.
if(NOT EMSCRIPTEN)
# Build-time generators (art, sound, fonts).
foreach(tool artgen sfxgen fontgen)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tools/${tool}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tools/${tool} ${CMAKE_BINARY_DIR}/tools/${tool})
  endif()
endforeach()

# Fonts, tables and scene files into ${ASSET_OUT}; `game_assets` gathers every asset.
include(${CMAKE_SOURCE_DIR}/cmake/Assets.cmake)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/app/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app)
endif()

if(EMSCRIPTEN)
  return()
endif()
enable_testing()
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests)
endif()
if(BURGER_BENCH AND EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()
