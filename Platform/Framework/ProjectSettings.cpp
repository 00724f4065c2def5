/*
 * Holds the one shared settings object, built on the first call to Get.
 */
#include "Platform/Framework/ProjectSettings.h"

FProjectSettings& FProjectSettings::Get()
{
    static FProjectSettings Settings;
    return Settings;
}
