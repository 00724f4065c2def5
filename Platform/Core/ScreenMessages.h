#pragma once
// On-screen debug messages. Headless, they are kept in a list that tests and the host read, and
// each one is echoed to the log output as "Screen: <message>" when it is added.

#include "Platform/Core/Array.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/String.h"

struct FOnScreenMessage
{
    int32 Key = -1;
    FString Text;
    FColor Color;
    float TimeRemaining = 0.f; // seconds
    FVector2D TextScale{1.f, 1.f};
};

class FOnScreenMessages
{
public:
    static FOnScreenMessages& Get();

    // Adds or replaces a message. Key -1 always adds a new line; another key replaces the line
    // with that key. TimeToDisplay is in seconds. With bNewerOnTop the line goes to the top.
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& Message, bool bNewerOnTop = true,
                                 const FVector2D& TextScale = FVector2D(1.f, 1.f));
    // Counts display time down by DeltaSeconds and drops expired lines.
    void Tick(float DeltaSeconds);
    // The lines as drawn, top first.
    const TArray<FOnScreenMessage>& GetMessages() const { return Messages; }
    void Clear() { Messages.Empty(); }

    // Messages are kept (and echoed) only while enabled.
    bool bEnableOnScreenDebugMessages = true;

private:
    TArray<FOnScreenMessage> Messages;
};
