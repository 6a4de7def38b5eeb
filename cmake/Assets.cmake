# Run-time assets gathered under ${ASSET_OUT}: the pixel fonts and fonts/fonts.json,
# the tables and the scene files, plus the pictures and sounds the generators in
# tools/ write there. `game_assets` builds all of it.
#
# Fonts: bitmap fonts are crisp only at their own pixel size (and its integer
# multiples), so fonts.json lists each file with that size. A generator that adds
# fonts (for instance re-encoded bitmap fonts) writes them into ${ASSET_OUT}/fonts
# and announces each one before this file is included:
#   set_property(GLOBAL APPEND PROPERTY BURGER_FONTS "shinonome16.bdf=16")
# and names its target `font_assets`.

set(BURGER_MISAKI_FONT /usr/share/fonts/truetype/misaki/misaki_gothic.ttf)
if(NOT EXISTS ${BURGER_MISAKI_FONT})
  message(FATAL_ERROR "${BURGER_MISAKI_FONT} is missing: install the Debian package fonts-misaki")
endif()

set(burger_asset_outputs)

# A copy that is redone when the source changes.
function(burger_copy_asset src dst)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Copying ${dst}"
    VERBATIM)
  set(burger_asset_outputs ${burger_asset_outputs} ${dst} PARENT_SCOPE)
endfunction()

# Fonts: Misaki at 8 px first, then whatever the generators announced.
get_filename_component(burger_misaki_name ${BURGER_MISAKI_FONT} NAME)
burger_copy_asset(${BURGER_MISAKI_FONT} ${ASSET_OUT}/fonts/${burger_misaki_name})
set(burger_font_json "[\n  {\"file\": \"${burger_misaki_name}\", \"px\": 8}")
get_property(burger_extra_fonts GLOBAL PROPERTY BURGER_FONTS)
foreach(entry IN LISTS burger_extra_fonts)
  if(NOT entry MATCHES "^([^=\"]+)=([0-9]+)$")
    message(FATAL_ERROR "BURGER_FONTS entry '${entry}' is not FILE=PX")
  endif()
  string(APPEND burger_font_json ",\n  {\"file\": \"${CMAKE_MATCH_1}\", \"px\": ${CMAKE_MATCH_2}}")
endforeach()
string(APPEND burger_font_json "\n]\n")
# Written at configure time into the build folder, copied into the assets by the build.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/fonts.json CONTENT "${burger_font_json}" @ONLY)
burger_copy_asset(${CMAKE_BINARY_DIR}/generated/fonts.json ${ASSET_OUT}/fonts/fonts.json)

# Tables and scene files, copied as they are.
file(GLOB burger_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/tables/*.csv)
foreach(src IN LISTS burger_tables)
  get_filename_component(name ${src} NAME)
  burger_copy_asset(${src} ${ASSET_OUT}/tables/${name})
endforeach()
file(GLOB burger_scenes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scene/*.json)
foreach(src IN LISTS burger_scenes)
  get_filename_component(name ${src} NAME)
  burger_copy_asset(${src} ${ASSET_OUT}/scene/${name})
endforeach()

add_custom_target(game_assets ALL DEPENDS ${burger_asset_outputs})
foreach(generator art_assets sfx_assets font_assets)
  if(TARGET ${generator})
    add_dependencies(game_assets ${generator})
  endif()
endforeach()
