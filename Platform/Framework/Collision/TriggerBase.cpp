/*
 * Builds the box, sphere and capsule trigger actors. Each constructor has CreateCollisionComponent
 * make and attach the shape, then sets the default size through the returned pointer, with the
 * overlap update turned off. The template's body is in this source file, so a trigger class
 * defined elsewhere cannot instantiate it from the header alone.
 */
#include "Platform/Framework/Collision/TriggerBase.h"

#include "Platform/Framework/Collision/ShapeComponent.h"

IMPLEMENT_CLASS_EX(ATriggerBase, TEXT("/Script/Engine"), EClassFlags::Abstract, nullptr)

template <typename ShapeType>
ShapeType* ATriggerBase::CreateCollisionComponent()
{
    ShapeType* Shape = CreateDefaultSubobject<ShapeType>("CollisionComp");
    Shape->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Shape->SetGenerateOverlapEvents(true);
    CollisionComponent = Shape;
    // The root and CollisionComponent are the same object, so the actor's transform is that of its
    // shape.
    RootComponent = Shape;
    bHidden = true;
    return Shape;
}

void ATriggerBase::RegisterReflection(FClassRegistrar& R)
{
    R.Property("CollisionComponent", &ATriggerBase::CollisionComponent, PropSpec::BlueprintReadOnly, EMemberAccess::Protected);
}

IMPLEMENT_CLASS(ATriggerBox, TEXT("/Script/Engine"))

ATriggerBox::ATriggerBox() { CreateCollisionComponent<UBoxComponent>()->SetBoxExtent(FVector(40.f, 40.f, 40.f), false); }

void ATriggerBox::RegisterReflection(FClassRegistrar& R) {}

IMPLEMENT_CLASS(ATriggerSphere, TEXT("/Script/Engine"))

ATriggerSphere::ATriggerSphere() { CreateCollisionComponent<USphereComponent>()->SetSphereRadius(40.f, false); }

void ATriggerSphere::RegisterReflection(FClassRegistrar& R) {}

IMPLEMENT_CLASS(ATriggerCapsule, TEXT("/Script/Engine"))

ATriggerCapsule::ATriggerCapsule() { CreateCollisionComponent<UCapsuleComponent>()->SetCapsuleSize(40.f, 80.f, false); }

void ATriggerCapsule::RegisterReflection(FClassRegistrar& R) {}
