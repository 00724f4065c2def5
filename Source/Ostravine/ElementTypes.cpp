/*
 * Registers the elements for reflection; each pair must match the header's enumerator.
 */
#include "Source/Ostravine/ElementTypes.h"

IMPLEMENT_ENUM(EElementTypes, TEXT("/Script/Ostravine"),
               {{"NEUTRAL_TYPE", 0}, {"FIRE_TYPE", 1}, {"WATER_TYPE", 2}, {"EARTH_TYPE", 3}, {"LIGHTING_TYPE", 4}, {"BOSS_TYPE", 5}})
