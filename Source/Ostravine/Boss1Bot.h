#pragma once
// ABoss1Bot: the first boss's character. Its mesh, animation, attacks and AI are the project's
// script subclass; the native class only ticks (every frame from the start) and otherwise
// behaves as the engine's character.
//
// A level sets nothing of its own on it; everything is inherited from ACharacter.

#include "Platform/Framework/Game/Character.h"

class ABoss1Bot : public ACharacter
{
    DECLARE_CLASS(ABoss1Bot, ACharacter)

public:
    ABoss1Bot();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
};
