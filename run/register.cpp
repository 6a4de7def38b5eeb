/*
 * Gathers the registration of the game's areas in one call, passing the same registry to nine
 * functions in turn. An area left out here would leave its component types and button actions
 * unknown to the engine.
 */
#include "run/register.h"

#include "credits/license.h"
#include "data/data_components.h"
#include "design/design_components.h"
#include "effects/effects_components.h"
#include "hud/hud_components.h"
#include "platform/component_registry.h"
#include "records/stat_player.h"
#include "run/game_controller.h"
#include "sound/sound_controller.h"
#include "story/tutorial_controller.h"

void RegisterGameComponents(ComponentRegistry& reg) {
  RegisterDataComponents(reg);
  RegisterDesignComponents(reg);
  RegisterEffectsComponents(reg);
  RegisterHudComponents(reg);
  RegisterRecordsComponents(reg);
  RegisterStoryComponents(reg);
  RegisterSoundComponents(reg);
  RegisterRunComponents(reg);
  RegisterCreditsComponents(reg);
}
