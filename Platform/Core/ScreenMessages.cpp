/*
 * Keeps the list of timed debug lines: adding echoes a line to the log and stores it, and Tick
 * ages the lines and removes those that have run out.
 */
#include "Platform/Core/ScreenMessages.h"

#include "Platform/Core/Log.h"

FOnScreenMessages& FOnScreenMessages::Get()
{
    static FOnScreenMessages Instance;
    return Instance;
}

void FOnScreenMessages::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& Message, bool bNewerOnTop,
                                                const FVector2D& TextScale)
{
    if (!bEnableOnScreenDebugMessages) return;
    FOnScreenMessage Line{Key, Message, DisplayColor, TimeToDisplay, TextScale};
    // The echo comes before the key lookup, so replacements are logged too.
    FLog::EmitRaw(FString("Screen: ") + Message);
    if (Key != -1)
    {
        FOnScreenMessage* Existing = Messages.FindByPredicate([Key](const FOnScreenMessage& M) { return M.Key == Key; });
        // A replaced line keeps its place, whatever bNewerOnTop says, and its time starts afresh.
        if (Existing)
        {
            *Existing = Line;
            return;
        }
    }
    if (bNewerOnTop) Messages.Insert(Line, 0);
    else Messages.Add(Line);
}

void FOnScreenMessages::Tick(float DeltaSeconds)
{
    for (FOnScreenMessage& M : Messages) M.TimeRemaining -= DeltaSeconds;
    // A line added with zero time lasts until the next Tick.
    Messages.RemoveAll([](const FOnScreenMessage& M) { return M.TimeRemaining <= 0.f; });
}
