/*
 * Checks team ids, the attitudes that follow from them and where an actor's team is looked up. An
 * id is one byte with 255 for no team, and it is compared, exported and imported as that number.
 * The actor tests set ATeamTestCharacter, which is a team agent itself, beside ordinary
 * characters, which have a team only through their AI controller. Attitudes between actors then
 * come from looking up both teams and comparing them.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
// What a member of team A thinks of one of team B. Both orders of a pair are listed where they
// differ, since the attitude is asked in one direction.
struct FAttitudeCase
{
    uint8 A;
    uint8 B;
    ETeamAttitude::Type Expected;
};

// A pawn that is a team agent itself, like the game's creatures.
class ATeamTestCharacter : public ACharacter, public IGenericTeamAgentInterface
{
    DECLARE_CLASS(ATeamTestCharacter, ACharacter)

public:
    ATeamTestCharacter() = default;
    // Only the getter is overridden; tests set the team by writing TeamID directly.
    FGenericTeamId GetGenericTeamId() const override { return TeamID; }
    FGenericTeamId TeamID;
};
} // namespace

IMPLEMENT_CLASS(ATeamTestCharacter, TEXT("/Script/FrameworkTests"))
void ATeamTestCharacter::RegisterReflection(FClassRegistrar& R)
{
    // Records the interface in the class's reflection data, which is what ImplementsInterface is
    // asked about in the last test.
    R.Interface(UGenericTeamAgentInterface::StaticClass());
    R.Property("TeamID", &ATeamTestCharacter::TeamID, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

TEST(GenericTeamAgent, AttitudesFollowFromTheTwoTeams)
{
    // Team 0 is a team like any other. No team outweighs equality: 255 towards 255 is neutral
    // although the ids are the same.
    const FAttitudeCase Cases[] = {
        {1, 1, ETeamAttitude::Friendly},  {0, 0, ETeamAttitude::Friendly},  {1, 2, ETeamAttitude::Hostile},     {2, 1, ETeamAttitude::Hostile},
        {255, 1, ETeamAttitude::Neutral}, {1, 255, ETeamAttitude::Neutral}, {255, 255, ETeamAttitude::Neutral},
    };
    for (const FAttitudeCase& C : Cases)
    {
        // The casts to int make the message print numbers, since a uint8 would be streamed as a
        // character.
        EXPECT_EQ(FGenericTeamId::GetAttitude(FGenericTeamId(C.A), FGenericTeamId(C.B)), C.Expected) << int(C.A) << " towards " << int(C.B);
    }
}

TEST(GenericTeamAgent, AnIdIsANumberWith255ForNoTeam)
{
    FGenericTeamId Id;
    EXPECT_EQ(Id, FGenericTeamId::NoTeam);
    EXPECT_EQ(Id.GetId(), 255);
    Id = 1;
    EXPECT_TRUE(Id == static_cast<uint8>(1));
    EXPECT_TRUE(Id == 1) << "a bare literal compares with the team number";
    // Narrowed to a byte, 257 would become 1 and match, so the comparison has to be made before
    // any narrowing.
    EXPECT_FALSE(Id == 257) << "an int outside 0..255 is no team number";
    EXPECT_TRUE(Id != static_cast<uint8>(2));
    EXPECT_TRUE(Id == FGenericTeamId(1));
}

TEST(GenericTeamAgent, InFilesAnIdIsItsNumber)
{
    UScriptStruct* Struct = StaticStruct<FGenericTeamId>();
    EXPECT_EQ(Struct->GetName(), FString("GenericTeamId"));
    FJson Out;
    const FGenericTeamId Party(1);
    // The value is passed as an untyped pointer, so it has to be of the type this struct
    // describes.
    Struct->CustomExport(&Party, Out);
    EXPECT_EQ(Out, FJson(1));

    FGenericTeamId Read;
    FString Error;
    EXPECT_TRUE(Struct->CustomImport(FJson(7), &Read, Error));
    EXPECT_EQ(Read.GetId(), 7);
    // One value beyond each end of the range, a number written as a string, and a fraction. Cut
    // down to a byte, 256 would turn into team 0 and -1 into 255, no team.
    for (const FJson& Bad : {FJson(256), FJson(-1), FJson("1"), FJson(1.5)})
    {
        EXPECT_FALSE(Struct->CustomImport(Bad, &Read, Error)) << Bad.dump();
        EXPECT_TRUE(Error.Contains("team id")) << *Error;
    }
    // Still the 7 from the successful import: the target is left alone unless the whole value is
    // accepted.
    EXPECT_EQ(Read.GetId(), 7) << "a refused value changes nothing";
}

TEST(GenericTeamAgent, AnAIControllerKeepsItsOwnTeamUnlessOverridden)
{
    FTestWorld World;
    auto* Controller = World->SpawnActor<AAIController>();
    IGenericTeamAgentInterface* Agent = Cast<IGenericTeamAgentInterface>(Controller);
    // The controller pointer is converted to its interface base for the comparison, so this holds
    // even where the two halves of the object have different addresses.
    ASSERT_EQ(Agent, Controller) << "Cast reaches the controller's team-agent half";
    EXPECT_EQ(Controller->GetGenericTeamId(), FGenericTeamId::NoTeam);
    // Set through the interface and read through the controller, to show that both reach the same
    // team.
    Agent->SetGenericTeamId(3);
    EXPECT_EQ(Controller->GetGenericTeamId().GetId(), 3);
    // An actor without the interface gives null from the cast, not a default agent.
    EXPECT_EQ(Cast<IGenericTeamAgentInterface>(World.Spawn(FVector::ZeroVector, "Plain")), nullptr);
}

TEST(GenericTeamAgent, AnActorsTeamIsItsOwnOrItsControllers)
{
    FTestWorld World;
    ATeamTestCharacter* Member = Cast<ATeamTestCharacter>(World->SpawnActor(ATeamTestCharacter::StaticClass()));
    Member->TeamID = 1;
    ACharacter* Enemy = SpawnAICharacter(World, FVector(500.f, 0.f, 0.f));
    // The team goes on the controller, because an ordinary character has no team of its own.
    AIControllerOf(Enemy)->SetGenericTeamId(2);
    // Spawned without an AI controller, so there is nowhere to find a team.
    ACharacter* Bystander = SpawnCharacter(World, FVector(-500.f, 0.f, 0.f));

    EXPECT_EQ(FGenericTeamId::GetTeamIdentifier(Member).GetId(), 1) << "an agent answers itself";
    EXPECT_EQ(FGenericTeamId::GetTeamIdentifier(Enemy).GetId(), 2) << "a pawn that is no agent answers through its controller";
    EXPECT_EQ(FGenericTeamId::GetTeamIdentifier(Bystander), FGenericTeamId::NoTeam);
    EXPECT_EQ(FGenericTeamId::GetTeamIdentifier(nullptr), FGenericTeamId::NoTeam);

    // The member's own team 1 against team 2, found through the enemy's controller.
    EXPECT_EQ(Member->GetTeamAttitudeTowards(*Enemy), ETeamAttitude::Hostile);
    EXPECT_EQ(AIControllerOf(Enemy)->GetTeamAttitudeTowards(*AIControllerOf(Enemy)), ETeamAttitude::Friendly);
    EXPECT_EQ(Member->GetTeamAttitudeTowards(*Bystander), ETeamAttitude::Neutral);
    EXPECT_EQ(FGenericTeamId::GetAttitude(Member, Enemy), ETeamAttitude::Hostile);
    // A missing actor counts as having no team, and no team is neutral towards everyone.
    EXPECT_EQ(FGenericTeamId::GetAttitude(Member, nullptr), ETeamAttitude::Neutral);
}

TEST(GenericTeamAgent, TheInterfaceIsAnAbstractInterfaceClass)
{
    UClass* Interface = UGenericTeamAgentInterface::StaticClass();
    // The reflected name leaves out the C++ prefix U.
    EXPECT_EQ(Interface->GetName(), FString("GenericTeamAgentInterface"));
    EXPECT_TRUE(Interface->HasAnyClassFlags(EClassFlags::Interface));
    EXPECT_TRUE(Interface->HasAnyClassFlags(EClassFlags::Abstract));
    EXPECT_TRUE(Interface->IsChildOf(UInterface::StaticClass()));
    EXPECT_TRUE(ATeamTestCharacter::StaticClass()->ImplementsInterface(Interface));
    // The interface was registered on the derived test class and must not show on its base.
    EXPECT_FALSE(ACharacter::StaticClass()->ImplementsInterface(Interface));
}
