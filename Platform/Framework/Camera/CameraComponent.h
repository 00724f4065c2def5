#pragma once
// UCameraComponent: a point of view on an actor. A player camera manager whose view target has an
// active camera component shows what that camera sees. With bUsePawnControlRotation the camera
// turns to its pawn's control rotation whenever its view is asked for.

#include "Platform/Framework/Components/SceneComponent.h"

// What a camera shows: where it is, where it looks (degrees) and its horizontal field of view.
struct FMinimalViewInfo
{
    FVector Location;
    FRotator Rotation;
    float FOV = 90.f;

    // Moves this view OtherWeight of the way (0..1) towards Other; rotations take the shortest
    // way round and the result is normalised to (-180, 180].
    void BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight);
};

class UCameraComponent : public USceneComponent
{
    DECLARE_CLASS(UCameraComponent, USceneComponent)

public:
    UCameraComponent();

    // The camera's view now; DeltaTime in seconds (unused headless, kept for the engine's shape).
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);

    // Degrees, horizontal.
    float FieldOfView = 90.f;
    float AspectRatio = 1.777778f;
    // Takes the owning pawn's control rotation as its world rotation.
    bool bUsePawnControlRotation = false;
};
