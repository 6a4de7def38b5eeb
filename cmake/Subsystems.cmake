# Each source folder is one static library; the game executable links them all.
# Folders are globbed so that adding a file needs no edit here.

function(burger_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  set(scope PUBLIC)
  if(NOT srcs)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARGN})
endfunction()

# The engine: the only library that sees SDL, Box2D and SQLite.
burger_library(burger_platform platform PkgConfig::SDL2 PkgConfig::SQLITE box2d::box2d nlohmann_json::nlohmann_json)

# Game subsystems, in dependency order.
burger_library(burger_data data burger_platform)
burger_library(burger_effects effects burger_platform burger_data)
burger_library(burger_sound sound burger_platform)
burger_library(burger_design design burger_platform burger_data burger_effects)
burger_library(burger_hud hud burger_platform burger_data burger_design)
burger_library(burger_records records burger_platform burger_data burger_design burger_effects burger_sound)
burger_library(burger_story story burger_platform burger_data burger_records burger_sound)
burger_library(burger_credits credits burger_platform)
burger_library(burger_run run burger_platform burger_data burger_design burger_hud burger_records burger_story burger_effects burger_sound burger_credits)

set(BURGER_GAME_LIBS burger_run burger_story burger_records burger_hud burger_design burger_sound burger_effects burger_credits burger_data burger_platform)

# Build-time generators (art, sound, fonts).
foreach(tool artgen sfxgen fontgen)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tools/${tool}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tools/${tool} ${CMAKE_BINARY_DIR}/tools/${tool})
  endif()
endforeach()

if(EXISTS ${CMAKE_SOURCE_DIR}/app/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app)
endif()

enable_testing()
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests)
endif()
if(BURGER_BENCH AND EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()
