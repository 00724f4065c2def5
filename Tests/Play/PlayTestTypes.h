#pragma once
// Helpers of the whole-level tests.

#include <sstream>
#include <string>
#include <vector>

// The error lines of a run's log, except the party pawn's: the demo levels carry no party content
// (no reticle or member classes), so the configured party pawn reports what it is missing every
// frame while the demo's own actors must stay free of failures.
inline std::vector<std::string> ErrorsOutsideThePartyPawn(const std::string& Stdout)
{
    std::vector<std::string> Errors;
    std::istringstream Lines(Stdout);
    for (std::string Line; std::getline(Lines, Line);)
    {
        if (Line.find(": Error: ") != std::string::npos && Line.find(": Error: ABaseObserver::") == std::string::npos) Errors.push_back(Line);
    }
    return Errors;
}
