/*
 * Checks how applied damage travels: the call reaches the victim's TakeDamage override, which
 * records its arguments and hands them to the base, and the any-damage delegate reports the same
 * hit to its listeners. The victim halves the base's answer, so the returned number differs from
 * the broadcast one and a mix-up between them would show. A table of cases covers calls that must
 * end before TakeDamage is reached.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Adds nothing to its base; a distinct class is enough to tell a given damage type from the
// default one.
class UFireDamageTestType : public UDamageType
{
    DECLARE_CLASS(UFireDamageTestType, UDamageType)

public:
    UFireDamageTestType() = default;
};

// Takes half of what it is dealt and records what reached it.
class ADamageTestActor : public AFrameworkTestActor
{
    DECLARE_CLASS(ADamageTestActor, AFrameworkTestActor)

public:
    ADamageTestActor() = default;
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        ++Calls;
        LastType = DamageEvent.DamageTypeClass.Get();
        LastInstigator = EventInstigator;
        LastCauser = DamageCauser;
        // The base gets the full amount and only its answer is halved: a hit of 30 returns 15,
        // while listeners hear 30.
        return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser) * 0.5f;
    }
    void OnAnyDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser)
    {
        // Summed rather than overwritten, so that a second broadcast for one hit would show as 60
        // instead of 30.
        BroadcastDamage += Damage;
        BroadcastType = DamageType;
    }

    int32 Calls = 0;
    UClass* LastType = nullptr;
    AController* LastInstigator = nullptr;
    AActor* LastCauser = nullptr;
    float BroadcastDamage = 0.f;
    const UDamageType* BroadcastType = nullptr;
};

// One reason for a hit to be dropped; such a call returns 0.
struct FNoDamageCase
{
    const char* Name;
    bool bNullActor;
    bool bDestroyed;
    float Damage;
};
} // namespace

IMPLEMENT_CLASS(UFireDamageTestType, TEXT("/Script/FrameworkTests"))
void UFireDamageTestType::RegisterReflection(FClassRegistrar& R) {}
IMPLEMENT_CLASS(ADamageTestActor, TEXT("/Script/FrameworkTests"))
void ADamageTestActor::RegisterReflection(FClassRegistrar& R)
{
    R.Function("OnAnyDamage", &ADamageTestActor::OnAnyDamage, {"DamagedActor", "Damage", "DamageType", "InstigatedBy", "DamageCauser"},
               FuncSpec::BlueprintCallable);
}

TEST(ApplyDamage, DamageReachesTakeDamageAndOnTakeAnyDamage)
{
    FTestWorld World;
    auto* Victim = Cast<ADamageTestActor>(World->SpawnActor(ADamageTestActor::StaticClass()));
    Victim->OnTakeAnyDamage.AddDynamic(Victim, &ADamageTestActor::OnAnyDamage);
    AFrameworkTestActor* Causer = World.Spawn(FVector(100.f, 0.f, 0.f), "Causer");
    auto* Instigator = World->SpawnActor<AController>();

    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Victim, 30.f, Instigator, Causer, UFireDamageTestType::StaticClass()), 15.f)
        << "the result is what TakeDamage answers";
    EXPECT_EQ(Victim->Calls, 1);
    EXPECT_EQ(Victim->LastType, UFireDamageTestType::StaticClass());
    EXPECT_EQ(Victim->LastInstigator, Instigator);
    EXPECT_EQ(Victim->LastCauser, Causer);
    EXPECT_FLOAT_EQ(Victim->BroadcastDamage, 30.f);
    // Listeners get the default object of the damage class, not an instance made for the hit.
    EXPECT_EQ(Victim->BroadcastType, UFireDamageTestType::StaticClass()->GetDefaultObject());

    UGameplayStatics::ApplyDamage(Victim, 4.f, nullptr, nullptr, nullptr);
    EXPECT_EQ(Victim->LastType, UDamageType::StaticClass()) << "no damage type means the plain one";
    EXPECT_EQ(Victim->BroadcastType, UDamageType::StaticClass()->GetDefaultObject());
}

TEST(ApplyDamage, NoActorNoDamageOrADestroyedActorDoesNothing)
{
    const FNoDamageCase Cases[] = {
        {"no actor", true, false, 10.f},
        {"zero damage", false, false, 0.f},
        {"a destroyed actor", false, true, 10.f},
    };
    for (const FNoDamageCase& C : Cases)
    {
        FTestWorld World;
        auto* Victim = Cast<ADamageTestActor>(World->SpawnActor(ADamageTestActor::StaticClass()));
        if (C.bDestroyed) Victim->Destroy();
        EXPECT_EQ(UGameplayStatics::ApplyDamage(C.bNullActor ? nullptr : Victim, C.Damage, nullptr, nullptr, nullptr), 0.f) << C.Name;
        // No frame has ended since Destroy, so the destroyed victim can still be read here.
        EXPECT_EQ(Victim->Calls, 0) << C.Name;
    }
}
