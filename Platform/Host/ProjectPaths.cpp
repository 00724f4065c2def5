/*
 * Turns level names into file paths under the content folder and explains to the user when no such
 * file is there. Paths are built by plain concatenation, so the name check has to come before a
 * path is made from a name that arrives in a file or from the game. The folder listing applies the
 * same check, so a level it reports is one that can also be opened by name. Both existence checks
 * end in the same missing-level text, which lists the folder afresh for each failure.
 */
#include "Platform/Host/ProjectPaths.h"

#include "Platform/Core/QuotedText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#ifndef OSTRAVINE_PROJECT_DIR
// Without a definition from the build, the fallback becomes "./Content", again relative to the
// working directory.
#define OSTRAVINE_PROJECT_DIR "."
#endif

FString FindContentDir()
{
    // The error_code overload does not throw, so a folder that cannot be examined counts as absent
    // and the fallback is used.
    std::error_code Ignored;
    if (std::filesystem::is_directory("Content", Ignored)) return "Content";
    return FString(OSTRAVINE_PROJECT_DIR) + "/Content";
}

FString GetDefaultConfigPath(const FString& ContentDir) { return ContentDir + "/Config/Game.json"; }

bool IsSafeLevelName(const FString& Name)
{
    // The empty test must come first, because Name[0] is read in the same condition. Refusing a
    // leading dot rules out "." and ".."; "a..b" passes, but without a separator it stays a plain
    // file name.
    if (Name.IsEmpty() || Name.Len() > 200 || Name[0] == '.') return false;
    for (int32 i = 0; i < Name.Len(); ++i)
    {
        const char C = Name[i];
        const bool bAllowed = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == '.';
        if (!bAllowed) return false;
    }
    return true;
}

FString GetLevelPathForName(const FString& ContentDir, const FString& Name) { return ContentDir + "/Levels/" + Name + ".json"; }

bool IsLevelPath(const FString& Level) { return Level.Contains("/") || Level.Contains("\\") || Level.EndsWith(".json"); }

TArray<FString> ListLevelNames(const FString& ContentDir)
{
    std::vector<std::string> Names;
    std::error_code Error;
    // A missing or unreadable folder sets Error at construction and gives an empty list; a failure
    // while advancing ends the loop and keeps the names found so far.
    for (std::filesystem::directory_iterator It(ContentDir.ToStdString() + "/Levels", Error), End; !Error && It != End; It.increment(Error))
    {
        const std::filesystem::path& File = It->path();
        if (File.extension() != ".json") continue;
        // Only the last extension is removed, so "Hub.v2.json" is listed as "Hub.v2".
        const FString Name(File.stem().string());
        if (IsSafeLevelName(Name)) Names.push_back(Name.ToStdString());
    }
    // Directory order is unspecified, so sorting keeps messages stable. The comparison is by byte:
    // "Zoo" comes before "arena".
    std::sort(Names.begin(), Names.end());
    TArray<FString> Out;
    for (const std::string& Name : Names) Out.Add(FString(Name));
    return Out;
}

namespace
{
// Edits (insert, delete, replace a character) from A to B, ignoring case.
size_t EditDistance(const std::string& A, const std::string& B)
{
    // One row of the edit table is enough: after pass i, Row[j] is the distance from the first i
    // characters of A to the first j of B. For "Hubb" and "HUB" the last row is 4, 3, 2, 1, so the
    // result is 1.
    std::vector<size_t> Row(B.size() + 1);
    for (size_t j = 0; j <= B.size(); ++j) Row[j] = j;
    for (size_t i = 1; i <= A.size(); ++i)
    {
        size_t Diagonal = Row[0];
        Row[0] = i;
        for (size_t j = 1; j <= B.size(); ++j)
        {
            // Saved before the overwrite, since the next column needs it as its diagonal.
            const size_t Above = Row[j];
            const bool bSame = std::tolower(static_cast<unsigned char>(A[i - 1])) == std::tolower(static_cast<unsigned char>(B[j - 1]));
            Row[j] = std::min({Row[j] + 1, Row[j - 1] + 1, Diagonal + (bSame ? 0 : 1)});
            Diagonal = Above;
        }
    }
    return Row[B.size()];
}
} // namespace

FString DescribeMissingLevel(const FString& ContentDir, const FString& Name)
{
    const TArray<FString> Levels = ListLevelNames(ContentDir);
    FString Out = FString::Printf("no level is named %s", *QuoteText(Name.ToStdString()));
    if (Levels.IsEmpty()) return Out + FString::Printf("; there are no levels in %s/Levels", *ContentDir);
    // The name is bounded before the distance is taken, so a huge name costs little.
    const std::string Wanted = Name.ToStdString().substr(0, 256);
    // Points into Levels, which must stay unchanged until the message is built; the early return
    // above guarantees it gets set.
    const FString* Nearest = nullptr;
    size_t Best = 0;
    for (const FString& Level : Levels)
    {
        const size_t Distance = EditDistance(Wanted, Level.ToStdString());
        // With a strict comparison, a tie goes to the name that sorts first.
        if (!Nearest || Distance < Best)
        {
            Nearest = &Level;
            Best = Distance;
        }
    }
    Out += FString::Printf("; nearest: %s; levels: ", *QuoteText(Nearest->ToStdString()));
    constexpr int32 MaxListed = 20;
    for (int32 i = 0; i < Levels.Num() && i < MaxListed; ++i) Out += (i ? ", " : "") + Levels[i];
    if (Levels.Num() > MaxListed) Out += FString::Printf(" and %d more", Levels.Num() - MaxListed);
    return Out;
}

bool CheckNamedLevelExists(const FString& ContentDir, const FString& Name, FHostError& OutError)
{
    const FString Path = GetLevelPathForName(ContentDir, Name);
    std::error_code Ignored;
    if (std::filesystem::exists(Path.ToStdString(), Ignored)) return true;
    return FailInput(OutError, Path, FString::Printf("cannot open: %s; %s", std::strerror(ENOENT), *DescribeMissingLevel(ContentDir, Name)));
}

bool CheckLevelToOpen(const FString& ContentDir, const FString& Name, FString& OutProblem)
{
    if (!IsSafeLevelName(Name))
    {
        OutProblem = FString::Printf("%s is not a level name (letters, digits, '_', '-' and '.'; no folders)", *QuoteText(Name.ToStdString()));
        return false;
    }
    const FString Path = GetLevelPathForName(ContentDir, Name);
    std::error_code Ignored;
    if (std::filesystem::exists(Path.ToStdString(), Ignored)) return true;
    OutProblem = FString::Printf("%s has no level file (%s does not exist); %s", *QuoteText(Name.ToStdString()), *Path,
                                 *DescribeMissingLevel(ContentDir, Name));
    return false;
}
