#include "Source/Ostravine/StaticFuncLib.h"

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

IMPLEMENT_CLASS(UStaticFuncLib, TEXT("/Script/Ostravine"))

void UStaticFuncLib::RegisterReflection(FClassRegistrar& R) {}
