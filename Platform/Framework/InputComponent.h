#pragma once
// UInputComponent: the input bindings of an actor (a possessed pawn's, a player controller's).

#include "Platform/Framework/ActorComponent.h"

class UInputComponent : public UActorComponent
{
    DECLARE_CLASS(UInputComponent, UActorComponent)

public:
    UInputComponent() = default;
};
