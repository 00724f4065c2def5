/*
 * Checks when a skeletal mesh component creates its animation instance, who owns that instance,
 * and how often it is updated. A native class counts its own updates, and a script class built on
 * top of it counts the script ones, so one instance shows both halves of each frame. A script
 * character names that class in its defaults, which lets the tests spawn an actor whose mesh is
 * animated from the start. The remaining tests cover a mesh that gets its class late and an
 * instance that has no mesh.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

#include "Platform/Framework/Animation/AnimInstance.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
// Counts its native updates.
class UCountingAnimInstance : public UAnimInstance
{
    DECLARE_CLASS(UCountingAnimInstance, UAnimInstance)

public:
    UCountingAnimInstance() = default;
    int32 Initialized = 0;
    int32 NativeUpdates = 0;
    float Speed = 0.f;

protected:
    void NativeInitializeAnimation() override { ++Initialized; }
    void NativeUpdateAnimation(float DeltaSeconds) override
    {
        ++NativeUpdates;
        // Without a pawn owner, Speed keeps its last value; it is not reset to zero.
        if (const APawn* Pawn = TryGetPawnOwner()) Speed = Pawn->GetVelocity().Size();
    }
};

// A script animation class: counts its script updates and keeps the last delta.
UClass* ScriptAnimClass()
{
    // The static builds the class on the first call only, so comparing an instance's class with
    // ScriptAnimClass() compares against the same object each time.
    static UClass* Class = [] {
        FScriptClassBuilder B("AnimTest_ScriptAnim", UCountingAnimInstance::StaticClass());
        B.Variable<int32>("ScriptUpdates", 0);
        B.Variable<float>("LastDelta", 0.f);
        B.Implement("BlueprintUpdateAnimation", [](FScriptFrame& F, float DeltaTimeX) {
            ++*F.Self->GetClass()->FindPropertyByName("ScriptUpdates")->ContainerPtrToValuePtr<int32>(F.Self);
            *F.Self->GetClass()->FindPropertyByName("LastDelta")->ContainerPtrToValuePtr<float>(F.Self) = DeltaTimeX;
        });
        return B.Build();
    }();
    return Class;
}

// T must match the type the variable was declared with, since the property's memory is simply read
// as T. The name must exist on the object's class, because the lookup result is used unchecked.
template <typename T>
T& ScriptVariable(UObject* Object, const char* Name)
{
    return *Object->GetClass()->FindPropertyByName(Name)->ContainerPtrToValuePtr<T>(Object);
}

// Records the anim instance its mesh has when PostInitializeComponents runs.
class AAnimTestCharacter : public ACharacter
{
    DECLARE_CLASS(AAnimTestCharacter, ACharacter)

public:
    AAnimTestCharacter() = default;
    void PostInitializeComponents() override
    {
        Super::PostInitializeComponents();
        // Read here and not later, so that the test can tell an instance made before this call
        // from one made afterwards, which would leave null.
        AnimAtPostInit = GetMesh()->GetAnimInstance();
    }
    UAnimInstance* AnimAtPostInit = nullptr;
};

// A script character whose mesh's animation class is set by the script's defaults.
UClass* AnimatedCharacterClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("AnimTest_AnimatedCharacter", AAnimTestCharacter::StaticClass());
        // The class goes into the defaults, so it is already on the mesh when a spawned
        // character's components register. Setting it after the spawn would test the late path
        // instead.
        B.Defaults<ACharacter>([](ACharacter& C) { C.GetMesh()->AnimClass = ScriptAnimClass(); });
        return B.Build();
    }();
    return Class;
}
} // namespace

IMPLEMENT_CLASS(UCountingAnimInstance, TEXT("/Script/FrameworkTests"))
void UCountingAnimInstance::RegisterReflection(FClassRegistrar& R) {}
IMPLEMENT_CLASS(AAnimTestCharacter, TEXT("/Script/FrameworkTests"))
void AAnimTestCharacter::RegisterReflection(FClassRegistrar& R) {}

TEST(AnimInstance, TheMeshMakesItAtRegistrationBeforePostInitializeComponents)
{
    FTestWorld World;
    auto* Character = Cast<AAnimTestCharacter>(World->SpawnActor(AnimatedCharacterClass()));
    UAnimInstance* Anim = Character->GetMesh()->GetAnimInstance();
    ASSERT_NE(Anim, nullptr);
    EXPECT_EQ(Character->AnimAtPostInit, Anim) << "game code finds the instance in PostInitializeComponents";
    EXPECT_EQ(Anim->GetClass(), ScriptAnimClass());
    EXPECT_EQ(Anim->GetOuter(), Character->GetMesh());
    EXPECT_EQ(Anim->TryGetPawnOwner(), Character);
    EXPECT_EQ(Anim->GetOwningActor(), Character);
    // Exactly one initialization: registration and the rest of the spawn must not initialize the
    // instance a second time.
    EXPECT_EQ(Cast<UCountingAnimInstance>(Anim)->Initialized, 1);
    EXPECT_TRUE(UAnimInstance::StaticClass()->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_TRUE(ScriptAnimClass()->HasAnyClassFlags(EClassFlags::Transient)) << "subclasses are transient too";
}

TEST(AnimInstance, ItIsUpdatedEveryFrameNativeFirstThenScript)
{
    FTestWorld World;
    auto* Character = Cast<ACharacter>(World->SpawnActor(AnimatedCharacterClass()));
    auto* Anim = Cast<UCountingAnimInstance>(Character->GetMesh()->GetAnimInstance());
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 12);
    EXPECT_EQ(Anim->NativeUpdates, 12);
    EXPECT_EQ(ScriptVariable<int32>(Anim, "ScriptUpdates"), 12);
    // LastDelta holds only the latest script update, so this checks the final frame's delta, one
    // sixtieth of a second.
    EXPECT_FLOAT_EQ(ScriptVariable<float>(Anim, "LastDelta"), 1.f / 60.f);
    // Equality holds only if the animation updates after the movement in a frame. Updated before
    // it, Speed would hold the velocity of the frame before, which differs while the character is
    // still accelerating.
    EXPECT_FLOAT_EQ(Anim->Speed, Character->GetVelocity().Size()) << "the animation sees this frame's movement";
    EXPECT_EQ(Character->GetMesh()->GetAnimInstance(), Anim) << "the instance lives with its mesh through the collections";
}

TEST(AnimInstance, AMeshWithoutAnAnimationClassHasNone)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    EXPECT_EQ(Character->GetMesh()->GetAnimInstance(), nullptr);
    World.Step(2);
    // Set later, it is made at once.
    Character->GetMesh()->SetAnimInstanceClass(UCountingAnimInstance::StaticClass());
    auto* Anim = Cast<UCountingAnimInstance>(Character->GetMesh()->GetAnimInstance());
    ASSERT_NE(Anim, nullptr);
    World.Step(3);
    // The two steps taken before the class was set ran without an instance, so the count is 3 and
    // not 5.
    EXPECT_EQ(Anim->NativeUpdates, 3);
}

TEST(AnimInstance, AnInstanceOutsideAPawnHasNoPawnOwner)
{
    // Created with no mesh as its outer, so there is no component, and through it no pawn, to
    // find.
    auto* Anim = NewObject<UCountingAnimInstance>();
    EXPECT_EQ(Anim->TryGetPawnOwner(), nullptr);
    EXPECT_EQ(Anim->GetSkelMeshComponent(), nullptr);
}
