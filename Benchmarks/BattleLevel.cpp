/*
 * Builds a battle level as JSON text and writes it, and the config to play it with, to files in
 * the temporary folder. MakeLevelText places the turrets, takes grid places from EnemyCells for
 * the enemies, and adds a spawner when a wave is wanted. Both writers end in WriteTempFile, whose
 * empty result tells the caller that no file was written. Nothing here is random, so equal
 * arguments give equal levels and timings can be compared.
 */
#include "Benchmarks/BattleLevel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
const char* const Elements[] = {"FIRE_TYPE", "WATER_TYPE", "EARTH_TYPE", "LIGHTING_TYPE"};

// Column and row on the grid, in steps of GridSpacing from the centre at (0, 0).
struct FCell
{
    int32 X, Y;
    int64 DistanceSquared() const { return static_cast<int64>(X) * X + static_cast<int64>(Y) * Y; }
};

// Grid places outside the clear circle, nearest the centre first (ties in row order), enough for Count.
std::vector<FCell> EnemyCells(int32 Count)
{
    // 600 / 200 gives 3, so the first square scanned runs from -3 to 3 both ways.
    const int32 ClearCells = static_cast<int32>(std::ceil(BattleLevel::ClearRadius / BattleLevel::GridSpacing));
    int32 Half = ClearCells;
    std::vector<FCell> Cells;
    while (true)
    {
        Cells.clear();
        for (int32 Y = -Half; Y <= Half; ++Y)
        {
            for (int32 X = -Half; X <= Half; ++X)
            {
                const FCell Cell{X, Y};
                if (static_cast<float>(Cell.DistanceSquared()) * BattleLevel::GridSpacing * BattleLevel::GridSpacing >=
                    BattleLevel::ClearRadius * BattleLevel::ClearRadius)
                {
                    Cells.push_back(Cell);
                }
            }
        }
        // Only places within the inscribed circle are sure to be the nearest ones.
        const int64 Inscribed = static_cast<int64>(Half) * Half;
        // The square's corners lie farther out than places it leaves out: with Half 3, (3, 3) has
        // squared distance 18, but the unscanned (4, 0) has 16. Only the four places at squared
        // distance 9 count then, so ten enemies need a second pass with Half 6, which offers 88.
        const auto Within = std::count_if(Cells.begin(), Cells.end(), [Inscribed](const FCell& C) { return C.DistanceSquared() <= Inscribed; });
        if (Within >= Count) break;
        Half *= 2;
    }
    // The scan went row by row, and only a stable sort keeps that order among places equally far
    // away.
    std::stable_sort(Cells.begin(), Cells.end(), [](const FCell& A, const FCell& B) { return A.DistanceSquared() < B.DistanceSquared(); });
    // Within was at least Count, so this only cuts the list; a Count of 0 empties it.
    Cells.resize(static_cast<size_t>(Count));
    return Cells;
}
} // namespace

std::string BattleLevel::MakeLevelText(const FString& MapName, int32 Enemies, int32 WaveSize)
{
    using FOrderedJson = nlohmann::ordered_json;
    FOrderedJson Actors = FOrderedJson::array();
    for (int32 i = 0; i < 4; ++i)
    {
        // i % 2 picks the side in X and i / 2 the side in Y: turret 0 stands at (-150, -150),
        // turret 1 at (150, -150).
        const float X = (i % 2 == 0 ? -1.f : 1.f) * PartyHalfSpacing;
        const float Y = (i / 2 == 0 ? -1.f : 1.f) * PartyHalfSpacing;
        Actors.push_back({{"class", "BP_Turret"},
                          {"name", "Party" + std::to_string(i)},
                          {"location", {X, Y, 100.f}},
                          {"properties", {{"ElementType", Elements[i]}, {"MaxHP", 1.0e9f}}}});
    }
    int32 Index = 0;
    for (const FCell& Cell : EnemyCells(Enemies))
    {
        const float X = static_cast<float>(Cell.X) * GridSpacing, Y = static_cast<float>(Cell.Y) * GridSpacing;
        // The direction from the enemy back to the origin, in degrees: an enemy at (0, -600) gets
        // 90.
        const float Yaw = std::atan2(-Y, -X) * 180.f / 3.14159265f;
        Actors.push_back({{"class", "BP_Enemy"},
                          {"name", "Enemy" + std::to_string(Index)},
                          {"location", {X, Y, 100.f}},
                          {"rotation", {0.f, Yaw, 0.f}},
                          {"properties", {{"ElementType", Elements[Index % 4]}, {"MaxHP", 1.0e7f}}}});
        ++Index;
    }
    if (WaveSize > 0)
    {
        // The total equals the number per spawn, so a single release covers the whole wave.
        Actors.push_back({{"class", "BaseSpawner"},
                          {"name", "Spawner"},
                          {"location", {SpawnerDistance, 0.f, 100.f}},
                          {"rotation", {0.f, 180.f, 0.f}},
                          {"properties",
                           {{"enemies",
                             {{{"enemyToSpawn", "BP_Enemy"},
                               {"totalToSpawn", WaveSize},
                               {"numPerSpawn", WaveSize},
                               {"spawnDelay", 60.f},
                               {"spawnAtStart", true}}}}}}});
    }
    FOrderedJson Level{{"name", *MapName}, {"actors", std::move(Actors)}};
    return Level.dump(1);
}

namespace
{
FString WriteTempFile(const std::string& Name, const std::string& Text)
{
    std::error_code Error;
    const std::filesystem::path Dir = std::filesystem::temp_directory_path(Error) / "ostravine-bench-levels";
    std::filesystem::create_directories(Dir, Error);
    const std::filesystem::path Path = Dir / Name;
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Text;
    Out.close();
    // The stream is tested after close, which flushes the buffer, so a failure in the last write
    // also gives the empty path.
    return Out ? FString(Path.string()) : FString();
}
} // namespace

FString BattleLevel::WriteLevelFile(const FString& MapName, int32 Enemies, int32 WaveSize)
{
    return WriteTempFile(std::string(*MapName) + ".json", MakeLevelText(MapName, Enemies, WaveSize));
}

FString BattleLevel::WriteConfigFile()
{
    const nlohmann::ordered_json Config{{"gameInstanceClass", "OstravineGameInstance"},
                                        {"gameModeClass", "OstravineGameMode"},
                                        {"defaultPawnClass", "Pawn"},
                                        {"playerControllerClass", "PlayerController"}};
    return WriteTempFile("BattleConfig.json", Config.dump(1));
}
