#pragma once
// Timers of a world. A timer calls a function of an object after a first delay and then, when
// looping, every Rate seconds of game time. Timers fall due after the frame's actor ticks, in the
// order of their due times (ties in the order they were set); a looping timer that falls due more
// than once in a frame runs once per interval. Paused games run no timers. Timers of a destroyed
// object are cleared.

#include "Platform/Framework/Game/EngineTypes.h"

#include <functional>

class FTimerManager
{
public:
    // Sets (or replaces, on the same handle) a timer calling Method on Object. Rate in seconds;
    // FirstDelay < 0 means Rate. A Rate <= 0 clears the timer.
    template <typename UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, void (UserClass::*Method)(), float Rate, bool bLoop = false, float FirstDelay = -1.f)
    {
        SetTimerInternal(
            InOutHandle, Object, [Object, Method]() { (Object->*Method)(); }, NAME_None, Rate, bLoop, FirstDelay);
    }
    // The same, calling a reflected function (no parameters) by name through dispatch.
    void SetTimer(FTimerHandle& InOutHandle, UObject* Object, FName FunctionName, float Rate, bool bLoop = false, float FirstDelay = -1.f);
    // A timer that belongs to no object.
    void SetTimer(FTimerHandle& InOutHandle, std::function<void()> Callback, float Rate, bool bLoop = false, float FirstDelay = -1.f)
    {
        SetTimerInternal(InOutHandle, nullptr, std::move(Callback), NAME_None, Rate, bLoop, FirstDelay);
    }

    void ClearTimer(FTimerHandle& InOutHandle);
    void ClearAllTimersForObject(const UObject* Object);
    bool IsTimerActive(FTimerHandle Handle) const;
    // Seconds until the timer falls due next; -1 when it is not active.
    float GetTimerRemaining(FTimerHandle Handle) const;
    float GetTimerRate(FTimerHandle Handle) const;

    // Runs every timer due at or before Now (seconds of game time).
    void Tick(double Now);
    // The game time timers measure from; set by the world before it ticks them.
    void SetCurrentTime(double Now) { CurrentTime = Now; }
    int32 GetNumTimers() const { return Timers.Num(); }

private:
    struct FTimer
    {
        uint64 Id;
        uint64 Order; // when it was (re)set, for ties
        FWeakObjectPtr Object;
        bool bHasObject;
        std::function<void()> Callback;
        FName FunctionName;
        double Due;
        float Rate;
        bool bLoop;
    };
    void SetTimerInternal(FTimerHandle& InOutHandle, UObject* Object, std::function<void()> Callback, FName FunctionName, float Rate, bool bLoop,
                          float FirstDelay);
    FTimer* Find(uint64 Id);
    const FTimer* Find(uint64 Id) const;

    TArray<FTimer> Timers;
    uint64 NextId = 1;
    uint64 NextOrder = 1;
    double CurrentTime = 0.0;
};
