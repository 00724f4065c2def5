#pragma once
// Battle levels for sizing a fight: a party of four turrets in the middle of one large arena and
// Enemies enemies standing round them on a square grid, nearest places first. Every creature has
// so much health that the fights are still on after minutes of game time, so a frame measured at
// any point costs what a long battle costs.

#include "Platform/Core/CoreMinimal.h"

#include <string>

namespace BattleLevel
{
// Units between two neighbouring enemies of the grid.
inline constexpr float GridSpacing = 200.f;
// Half the side of the square the four turrets stand on, in units.
inline constexpr float PartyHalfSpacing = 150.f;
// No enemy stands nearer the centre than this (units), so the party is not spawned into a crowd.
inline constexpr float ClearRadius = 600.f;

// Where the spawner of a wave stands (units from the centre, along +X).
inline constexpr float SpawnerDistance = 2000.f;

// The level file's text: {"name": MapName, "actors": [...]}: four BP_Turret, then Enemies BP_Enemy
// of the four elements in turn, each facing the centre; with WaveSize above 0, then a BaseSpawner
// that releases WaveSize BP_Enemy at one spot in the first frame.
std::string MakeLevelText(const FString& MapName, int32 Enemies, int32 WaveSize = 0);

// Writes the level under the system's temporary folder and returns its path ("" when it cannot).
FString WriteLevelFile(const FString& MapName, int32 Enemies, int32 WaveSize = 0);

// The config a battle plays with: the game's instance and mode, and a plain pawn and controller
// (the battle is the level's, not the player's). Written next to the levels; its path, or "".
FString WriteConfigFile();
} // namespace BattleLevel
