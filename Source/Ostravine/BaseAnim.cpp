/*
 * Hands three calls over to the animation script and registers the names through which scripts
 * bind, read and write this class's members. Control passes from a native caller through
 * RaiseEvent into the script, and comes back through the three notifies that the script raises.
 */
#include "Source/Ostravine/BaseAnim.h"

#include "Source/Ostravine/OstravineEventNames.h"

// Passes the index on and stores nothing: AttackIndex and IsAttacking keep their values unless the
// script or another caller writes them.
void UBaseAnim::SetAttacking(int32 attackIndex) { RaiseEvent<void(int32)>(this, OSTRAVINE_SetAttacking, attackIndex); }
void UBaseAnim::SetDeathAnim(int32 deathIndex) { RaiseEvent<void(int32)>(this, OSTRAVINE_SetDeathAnim, deathIndex); }
void UBaseAnim::SetHitReaction(int32 hitIndex) { RaiseEvent<void(int32)>(this, OSTRAVINE_SetHitReaction, hitIndex); }

IMPLEMENT_CLASS(UBaseAnim, TEXT("/Script/Ostravine"))

void UBaseAnim::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // The signature has to match the one given to RaiseEvent above. No native body is registered
    // with it.
    R.ScriptEvent<void(int32)>("SetAttacking", {"attackIndex"}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void(int32)>("SetDeathAnim", {"deathIndex"}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void(int32)>("SetHitReaction", {"hitIndex"}, FuncSpec::BlueprintCallable);

    // Assignable lets scripts bind a handler and callable lets them raise the notify.
    R.Property("CastSkill", &UBaseAnim::CastSkill, BlueprintAssignable | BlueprintCallable);
    R.Property("AttackAnimComplete", &UBaseAnim::AttackAnimComplete, BlueprintAssignable | BlueprintCallable);
    R.Property("DeathAnimComplete", &UBaseAnim::DeathAnimComplete, BlueprintAssignable | BlueprintCallable);
    R.Property("Speed", &UBaseAnim::Speed, EditAnywhere | BlueprintReadWrite);
    R.Property("IsAttacking", &UBaseAnim::IsAttacking, EditAnywhere | BlueprintReadWrite);
    R.Property("IsCharging", &UBaseAnim::IsCharging, EditAnywhere | BlueprintReadWrite);
    R.Property("IsDead", &UBaseAnim::IsDead, EditAnywhere | BlueprintReadWrite);
    R.Property("IsHit", &UBaseAnim::IsHit, EditAnywhere | BlueprintReadWrite);
    R.Property("AttackIndex", &UBaseAnim::AttackIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("DeathIndex", &UBaseAnim::DeathIndex, EditAnywhere | BlueprintReadWrite);
}
