#include "Source/Ostravine/StaticFuncLib.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Game/Engine.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/Ostravine.h"

UStaticFuncLib::UStaticFuncLib(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

bool UStaticFuncLib::ValidatePointer(const void* pointer, const char* message, bool printToScreen)
{
    // The usual case costs one comparison: the text is only touched on failure.
    if (pointer) return true;

    const FString Text(message ? message : "");
    // UE_LOG tests MyLog's verbosity itself; the text goes through "%s" so a '%' in it stays literal.
    UE_LOG(MyLog, Error, TEXT("%s"), *Text);
    // Independent of the log: a silenced MyLog still shows the line.
    if (printToScreen)
    {
        FOnScreenMessages::Get().AddOnScreenDebugMessage(-1, 4.0f, FColor(255, 0, 0, 255), Text, true, FVector2D(1.0f, 1.0f));
    }
    return false;
}

ABaseCreature* UStaticFuncLib::FindCreaturesInCone(TArray<AActor*> _potentialTargets, AActor* _inActor, float _FOVDegrees, float _dist)
{
    if (!_inActor) return nullptr;
    float Bar = FMath::Cos(_FOVDegrees * 0.017453292f * 0.5f);
    const FVector Origin = _inActor->GetActorLocation();
    const FVector Forward = _inActor->GetActorForwardVector();
    ABaseCreature* Result = nullptr;
    for (AActor* Candidate : _potentialTargets)
    {
        // The searcher is never its own target (it would stand at distance 0).
        if (!Candidate || Candidate == _inActor) continue;
        ABaseCreature* Creature = Cast<ABaseCreature>(Candidate);
        if (Creature && Creature->HP <= 0.f) continue;
        FVector Direction = Candidate->GetActorLocation() - Origin;
        if (Direction.Size() > _dist) continue;
        Direction.Normalize(1e-8f);
        const float Dot = Direction | Forward;
        if (!(Dot > Bar)) continue;
        if (Creature)
        {
            Result = Creature;
            Bar = Dot;
        }
    }
    return Result;
}

void UStaticFuncLib::SetPawnBlackboardBool(FName key, bool value, APawn* pawn)
{
    AController* Controller = pawn ? pawn->GetController() : nullptr;
    if (!ValidatePointer(Controller, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the controller failed", bPrintDebugToScreen)) return;
    AAIController* AIController = Cast<AAIController>(Controller);
    if (!ValidatePointer(AIController, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the AIcontroller failed", bPrintDebugToScreen)) return;
    UBlackboardComponent* Blackboard = AIController->BrainComponent ? AIController->BrainComponent->GetBlackboardComponent() : nullptr;
    if (!ValidatePointer(Blackboard, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the blackboard failed", bPrintDebugToScreen)) return;
    Blackboard->SetValueAsBool(key, value);
}

FVector4 UStaticFuncLib::GetColor(EElementTypes theCreatureElem)
{
    switch (theCreatureElem)
    {
    case EElementTypes::FIRE_TYPE: return FVector4(1.0f, 0.1f, 0.1f, 1.0f);
    case EElementTypes::WATER_TYPE: return FVector4(0.1f, 0.1f, 1.0f, 1.0f);
    case EElementTypes::EARTH_TYPE: return FVector4(0.1f, 0.7f, 0.0f, 1.0f);
    case EElementTypes::LIGHTING_TYPE: return FVector4(1.0f, 1.0f, 0.0f, 1.0f);
    default: return FVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

FVector2D UStaticFuncLib::GetCurrentResolution()
{
    if (!GEngine || !GEngine->GameViewport || !GEngine->GameViewport->Viewport) return FVector2D(0.0f, 0.0f);
    const FIntPoint Size = GEngine->GameViewport->Viewport->GetSizeXY();
    return FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

EDamageLevel UStaticFuncLib::GetDamageLevel(EElementTypes damageCauser, EElementTypes damageReceiver)
{
    if (damageCauser == EElementTypes::NEUTRAL_TYPE || damageReceiver == EElementTypes::NEUTRAL_TYPE) return EDamageLevel::NORMAL;
    if (damageCauser == damageReceiver) return EDamageLevel::BUFF;
    // Each element and the one it beats.
    auto Beats = [](EElementTypes A, EElementTypes B) {
        return (A == EElementTypes::FIRE_TYPE && B == EElementTypes::EARTH_TYPE) || (A == EElementTypes::EARTH_TYPE && B == EElementTypes::LIGHTING_TYPE) ||
               (A == EElementTypes::LIGHTING_TYPE && B == EElementTypes::WATER_TYPE) || (A == EElementTypes::WATER_TYPE && B == EElementTypes::FIRE_TYPE);
    };
    if (Beats(damageCauser, damageReceiver)) return EDamageLevel::HIGH;
    if (Beats(damageReceiver, damageCauser)) return EDamageLevel::LOW;
    return EDamageLevel::NORMAL;
}

IMPLEMENT_CLASS(UStaticFuncLib, TEXT("/Script/Ostravine"))

void UStaticFuncLib::RegisterReflection(FClassRegistrar& R)
{
    // Script pin names are the parameter names, so they are spelled exactly.
    R.StaticFunction("FindCreaturesInCone", &UStaticFuncLib::FindCreaturesInCone, {"_potentialTargets", "_inActor", "_FOVDegrees", "_dist"},
                     FuncSpec::BlueprintCallable);
    R.StaticFunction("GetColor", &UStaticFuncLib::GetColor, {"theCreatureElem"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("GetCurrentResolution", &UStaticFuncLib::GetCurrentResolution, {}, FuncSpec::BlueprintPure);
    R.StaticFunction("GetDamageLevel", &UStaticFuncLib::GetDamageLevel, {"damageCauser", "damageReceiver"}, FuncSpec::BlueprintCallable);
}
