/*
 * Registers the damage levels for reflection; names and values mirror the header's enumerators.
 */
#include "Source/Ostravine/DamageLevel.h"

IMPLEMENT_ENUM(EDamageLevel, TEXT("/Script/Ostravine"),
               {{"NONE", 0}, {"BUFF", 1}, {"LOW", 2}, {"NORMAL", 3}, {"HIGH", 4}, {"STATUS", 5}, {"LVLUP", 6}, {"SKILLLVLUP", 7}})
