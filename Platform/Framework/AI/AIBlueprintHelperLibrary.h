#pragma once
// UAIBlueprintHelperLibrary: AI look-ups for game code and scripts.

#include "Platform/Object/CoreUObject.h"

class AActor;
class AAIController;
class UBlackboardComponent;

class UAIBlueprintHelperLibrary : public UObject
{
    DECLARE_CLASS(UAIBlueprintHelperLibrary, UObject)

public:
    UAIBlueprintHelperLibrary() = default;

    // The AI controller of ControlledActor: the pawn's controller when it is one, or the actor
    // itself when it is an AI controller; null otherwise (also for null).
    static AAIController* GetAIController(AActor* ControlledActor);
    // That controller's blackboard; null without an AI controller or without a blackboard.
    static UBlackboardComponent* GetBlackboard(AActor* Target);
};
