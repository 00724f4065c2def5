/*
 * Keeps one settings object shared by every caller, constructed on first use.
 */
#include "Platform/Framework/Game/ProjectSettings.h"

FProjectSettings& FProjectSettings::Get()
{
    static FProjectSettings Settings;
    return Settings;
}
