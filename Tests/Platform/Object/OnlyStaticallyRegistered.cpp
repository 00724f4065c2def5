// A class that nothing refers to: only its static registration can make it known.
#include "Platform/Object/CoreUObject.h"

class UOnlyStaticallyRegistered : public UObject
{
    DECLARE_CLASS(UOnlyStaticallyRegistered, UObject)

public:
    UOnlyStaticallyRegistered() = default;
};

IMPLEMENT_CLASS(UOnlyStaticallyRegistered, TEXT("/Script/ObjectTests"))
void UOnlyStaticallyRegistered::RegisterReflection(FClassRegistrar& R) {}
