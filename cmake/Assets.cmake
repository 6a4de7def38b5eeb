# Run-time assets gathered under ${ASSET_OUT}: the pixel fonts and fonts/fonts.json,
# the tables and the scene files, plus the pictures, sounds and fonts the
# generators in tools/ write there. `game_assets` builds all of it.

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

# Fonts: the font generator (tools/fontgen, target font_assets) writes every font
# and fonts.json. Without it, Misaki alone at its 8 px strike.
if(NOT TARGET font_assets)
  set(BURGER_MISAKI_FONT /usr/share/fonts/truetype/misaki/misaki_gothic.ttf)
  if(NOT EXISTS ${BURGER_MISAKI_FONT})
    message(FATAL_ERROR "${BURGER_MISAKI_FONT} is missing: install the Debian package fonts-misaki")
  endif()
  burger_copy_asset(${BURGER_MISAKI_FONT} ${ASSET_OUT}/fonts/misaki_gothic.ttf)
  # Written at configure time into the build folder, copied into the assets by the build.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/fonts.json
       CONTENT "[\n  {\"file\": \"misaki_gothic.ttf\", \"px\": 8}\n]\n" @ONLY)
  burger_copy_asset(${CMAKE_BINARY_DIR}/generated/fonts.json ${ASSET_OUT}/fonts/fonts.json)
endif()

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
