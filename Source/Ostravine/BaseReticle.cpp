/*
 * Forwards each call to a script event raised by name and holds no native body for either, so the
 * signatures used in the two methods must match those registered in RegisterReflection.
 */
#include "Source/Ostravine/BaseReticle.h"

#include "Source/Ostravine/OstravineEventNames.h"

void ABaseReticle::UpdateHealth(const float _health) { RaiseEvent<void(float)>(this, OSTRAVINE_UpdateHealth, _health); }

void ABaseReticle::UpdateType(EElementTypes _myType) { RaiseEvent<void(EElementTypes)>(this, OSTRAVINE_UpdateType, _myType); }

IMPLEMENT_CLASS(ABaseReticle, TEXT("/Script/Ostravine"))

void ABaseReticle::RegisterReflection(FClassRegistrar& R)
{
    R.ScriptEvent<void(float)>("UpdateHealth", {{"_health", EPropertyFlags::ConstParm}}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void(EElementTypes)>("UpdateType", {"_myType"}, FuncSpec::BlueprintCallable);
}
