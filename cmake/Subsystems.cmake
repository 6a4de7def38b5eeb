# Each source folder is one static library; the game executable links them all.
# Folders are globbed so that adding a file needs no edit here.

function(burger_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    # A folder with no code yet still makes a (empty) library, so linking stays uniform.
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${srcs} "// intentionally empty\n")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# The engine: the only library that sees SDL, Box2D and SQLite.
burger_library(burger_platform platform PkgConfig::SDL2 PkgConfig::SQLITE box2d::box2d nlohmann_json::nlohmann_json)

# Game subsystems. Controllers reach one another through the scene (the game has
# them call each other freely), so the game libraries may refer to
# each other; they are linked as one group. Only platform/ sees SDL, Box2D, SQLite.
set(BURGER_GAME_DIRS data design hud records story effects sound credits run)
set(BURGER_GAME_TARGETS)
foreach(dir ${BURGER_GAME_DIRS})
  burger_library(burger_${dir} ${dir} burger_platform)
  list(APPEND BURGER_GAME_TARGETS burger_${dir})
endforeach()

set(BURGER_GAME_LIBS "$<LINK_GROUP:RESCAN,${BURGER_GAME_TARGETS}>" burger_platform)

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
