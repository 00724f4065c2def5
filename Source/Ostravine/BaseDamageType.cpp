/*
 * Registers the damage class for reflection, so scripts can read an element native code never
 * changes.
 */
#include "Source/Ostravine/BaseDamageType.h"

IMPLEMENT_CLASS(UBaseDamageType, TEXT("/Script/Ostravine"))

void UBaseDamageType::RegisterReflection(FClassRegistrar& R)
{
    R.Property("type", &UBaseDamageType::type, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly, EMemberAccess::Protected);
}
