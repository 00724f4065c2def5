/*
 * Defines the shared attachment and detachment rule presets, and the hit result getters that need
 * the full actor and component types.
 */
#include "Platform/Framework/Game/EngineTypes.h"

#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Actor.h"

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Scale has its own rule here: a child with relative scale 2 takes the target's location and
// rotation but keeps its 2. The preset below snaps scale as well.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform{EAttachmentRule::KeepRelative};
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform{EAttachmentRule::KeepWorld};

// Looked up on every call, so check the result for null before use.
AActor* FHitResult::GetActor() const { return Actor.Get(); }
UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }
