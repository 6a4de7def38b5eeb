# The browser build of the game (included by app/CMakeLists.txt under
# emcmake): burger-stall.js, .wasm and .data (the assets, packed) beside the
# page in web/, all written into ${CMAKE_BINARY_DIR}/page.
target_sources(burger_app PRIVATE ${CMAKE_SOURCE_DIR}/app/web_front_end.cpp)
if(NOT IS_DIRECTORY "${BURGER_WEB_ASSETS}")
  message(FATAL_ERROR "BURGER_WEB_ASSETS (${BURGER_WEB_ASSETS}) is no assets folder: build the desktop game_assets first")
endif()
set(page ${CMAKE_BINARY_DIR}/page)
set_target_properties(burger-stall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX ".js")
target_link_options(burger-stall PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS,UTF8ToString,addRunDependency,removeRunDependency]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 --profiling-funcs
  # What SDL's sound and input code calls in the runtime.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/runtime_functions.json"
  "SHELL:--preload-file ${BURGER_WEB_ASSETS}@/assets")
# Relinked (and the assets packed again) when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${BURGER_WEB_ASSETS}/*)
set_property(TARGET burger-stall APPEND PROPERTY LINK_DEPENDS ${web_assets})
# The page itself.
foreach(f index.html page.js page.css)
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${page}/${f} COPYONLY)
endforeach()
