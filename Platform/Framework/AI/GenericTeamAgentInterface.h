#pragma once
// Teams of AI agents. FGenericTeamId names a team (a number; 255 is "no team"); an actor or
// controller that belongs to a team implements IGenericTeamAgentInterface. How two agents regard
// each other follows from their teams alone: the same team is friendly, a side without a team is
// neutral, two different teams are hostile.
//
// The interface is native only: scripts cannot implement it (they set a native agent's team).

#include "Platform/Object/CoreUObject.h"
#include "Platform/Object/Interface.h"

class AActor;

namespace ETeamAttitude
{
enum Type : uint8
{
    Friendly,
    Neutral,
    Hostile,
};
} // namespace ETeamAttitude
DECLARE_REFLECTED_ENUM(ETeamAttitude::Type)

// A team number. In level, dump and save files it is written as that number (0..255).
struct FGenericTeamId
{
    static const FGenericTeamId NoTeam; // 255

    FGenericTeamId() = default;
    FGenericTeamId(uint8 InTeamID) : TeamID(InTeamID) {}
    uint8 GetId() const { return TeamID; }
    operator uint8() const { return TeamID; }
    // Compares with another id or a bare number (TeamID == 1); != follows from these.
    bool operator==(const FGenericTeamId& Other) const { return TeamID == Other.TeamID; }
    bool operator==(uint8 Other) const { return TeamID == Other; }
    // A bare literal is an int: without this, TeamID == 1 could also mean the built-in comparison
    // through the conversion to uint8, which some compilers refuse as ambiguous.
    bool operator==(int Other) const { return static_cast<int>(TeamID) == Other; }

    // Friendly for one team, Neutral when either is NoTeam (two teamless agents are not friends),
    // else Hostile.
    static ETeamAttitude::Type GetAttitude(FGenericTeamId A, FGenericTeamId B);
    // The team of an actor: its own when it is a team agent, else its controller's when it is a
    // pawn whose controller is one, else NoTeam (also for null).
    static FGenericTeamId GetTeamIdentifier(const AActor* Actor);
    // GetAttitude of the two actors' teams (Neutral when either is null or has no team).
    static ETeamAttitude::Type GetAttitude(const AActor* A, const AActor* B);

    uint8 TeamID = 255;
};
DECLARE_REFLECTED_STRUCT(FGenericTeamId)

// The reflected half of the team-agent interface ("GenericTeamAgentInterface").
class UGenericTeamAgentInterface : public UInterface
{
    DECLARE_CLASS(UGenericTeamAgentInterface, UInterface)

public:
    UGenericTeamAgentInterface() = default;
};

// The C++ half: what an agent answers about its team.
class IGenericTeamAgentInterface
{
public:
    virtual ~IGenericTeamAgentInterface() = default;

    // Assigns the agent's team. The default does nothing, for agents whose team is derived.
    virtual void SetGenericTeamId(const FGenericTeamId& TeamID) {}
    // The agent's team; NoTeam unless overridden.
    virtual FGenericTeamId GetGenericTeamId() const { return FGenericTeamId::NoTeam; }
    // How this agent regards Other, from this agent's team and Other's (see GetTeamIdentifier).
    virtual ETeamAttitude::Type GetTeamAttitudeTowards(const AActor& Other) const;
};
