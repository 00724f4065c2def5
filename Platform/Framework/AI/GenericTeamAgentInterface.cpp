/*
 * Finds the teams of actors, derives attitudes from them and converts team ids to and from JSON.
 * Questions about actors are reduced to two ids by GetTeamIdentifier, and the id overload of
 * GetAttitude then decides.
 */
#include "Platform/Framework/AI/GenericTeamAgentInterface.h"

#include "Platform/Framework/Game/Controller.h"
#include "Platform/Framework/Game/Pawn.h"

#include <nlohmann/json.hpp>

IMPLEMENT_ENUM_NAMED(ETeamAttitude::Type, ETeamAttitude, TEXT("/Script/AIModule"), {{"Friendly", 0}, {"Neutral", 1}, {"Hostile", 2}})

const FGenericTeamId FGenericTeamId::NoTeam(255);

ETeamAttitude::Type FGenericTeamId::GetAttitude(FGenericTeamId A, FGenericTeamId B)
{
    // Has to precede the equality test, or 255 against 255 would come out Friendly. Otherwise 1
    // and 1 are Friendly, and 1 and 2 are Hostile.
    if (A == NoTeam || B == NoTeam) return ETeamAttitude::Neutral;
    return A == B ? ETeamAttitude::Friendly : ETeamAttitude::Hostile;
}

FGenericTeamId FGenericTeamId::GetTeamIdentifier(const AActor* Actor)
{
    if (!Actor) return NoTeam;
    // An actor that is an agent answers for itself even with NoTeam; its controller is not asked
    // then.
    if (const auto* Agent = Cast<IGenericTeamAgentInterface>(Actor)) return Agent->GetGenericTeamId();
    if (const auto* Pawn = Cast<APawn>(Actor))
    {
        if (const auto* ControllerAgent = Cast<IGenericTeamAgentInterface>(Pawn->GetController())) return ControllerAgent->GetGenericTeamId();
    }
    return NoTeam;
}

ETeamAttitude::Type FGenericTeamId::GetAttitude(const AActor* A, const AActor* B)
{
    if (!A || !B) return ETeamAttitude::Neutral;
    return GetAttitude(GetTeamIdentifier(A), GetTeamIdentifier(B));
}

ETeamAttitude::Type IGenericTeamAgentInterface::GetTeamAttitudeTowards(const AActor& Other) const
{
    // Takes its own side straight from the virtual getter, so a controller can ask without going
    // through its pawn.
    return FGenericTeamId::GetAttitude(GetGenericTeamId(), FGenericTeamId::GetTeamIdentifier(&Other));
}

IMPLEMENT_STRUCT(FGenericTeamId, TEXT("/Script/AIModule"))
{
    // The file form is the bare number.
    UScriptStruct* S = R.GetStruct();
    S->CustomExport = [](const void* Value, FJson& Out) { Out = static_cast<const FGenericTeamId*>(Value)->TeamID; };
    S->CustomImport = [](const FJson& In, void* Value, FString& OutError) {
        // The type is tested first because get throws on a non-number such as a string. The range
        // is tested before narrowing, as 256 cast to uint8 would become team 0.
        if ((In.is_number_integer() || In.is_number_unsigned()) && In.get<int64>() >= 0 && In.get<int64>() <= 255)
        {
            static_cast<FGenericTeamId*>(Value)->TeamID = static_cast<uint8>(In.get<int64>());
            return true;
        }
        // A refused input leaves the id as it was and only fills in the error.
        OutError = FString::Printf("expects a team id (a whole number from 0 to 255), got %s", *DescribeJson(In));
        return false;
    };
}

IMPLEMENT_CLASS_EX(UGenericTeamAgentInterface, TEXT("/Script/AIModule"), CLASS_InterfaceFlags, nullptr)

void UGenericTeamAgentInterface::RegisterReflection(FClassRegistrar& R) {}
