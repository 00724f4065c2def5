#pragma once
// UBaseAnim: the animation instance of every creature's mesh. The project's animation script
// drives the pose from these values and raises CastSkill at the moment an attack should release
// its projectile; the creature listens to that event.

#include "Platform/Framework/Animation/AnimInstance.h"
#include "Source/Ostravine/OstravineSignatures.h"

class UBaseAnim : public UAnimInstance
{
    DECLARE_CLASS(UBaseAnim, UAnimInstance)

public:
    UBaseAnim() = default;

    // --- script-only events (implemented by the animation script) ---
    void SetAttacking(int32 attackIndex);
    void SetDeathAnim(int32 deathIndex);
    void SetHitReaction(int32 hitIndex);

    // --- events ---
    FNotify CastSkill;          // raised by the script when the attack releases
    FNotify AttackAnimComplete; // raised by the script when the attack animation ends
    FNotify DeathAnimComplete;  // raised by the script when the death animation ends

    // --- state the script reads and writes ---
    float Speed = 0.f;
    bool IsAttacking = false; // cleared by a knock-out
    bool IsCharging = false;
    bool IsDead = false; // cleared by a revival
    bool IsHit = false;
    int32 AttackIndex = 0; // 1 releases from the "ProjectileLeft" socket, any other value from "ProjectileRight"
    int32 DeathIndex = 0;
};
