/*
 * Registers two marker actor classes whose constructors each create a plain scene component as
 * root, which gives the spawn transform something to place.
 */
#include "Platform/Framework/Game/TargetPoint.h"

IMPLEMENT_CLASS(ATargetPoint, TEXT("/Script/Engine"))

ATargetPoint::ATargetPoint() { RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComp"); }

void ATargetPoint::RegisterReflection(FClassRegistrar& R) {}

IMPLEMENT_CLASS(APlayerStart, TEXT("/Script/Engine"))

APlayerStart::APlayerStart() { RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComp"); }

void APlayerStart::RegisterReflection(FClassRegistrar& R) {}
