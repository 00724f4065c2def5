/*
 * Keeps timers in an unsorted array and runs those that have fallen due. Setting a timer stores an
 * entry and writes its id into the caller's handle; later calls find the entry by that id, with 0
 * meaning no timer. Tick repeatedly picks the earliest due entry, reschedules or removes it, and
 * only then calls out, so a callback may change the array.
 */
#include "Platform/Framework/Game/TimerManager.h"

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, UObject* Object, FName FunctionName, float Rate, bool bLoop, float FirstDelay)
{
    SetTimerInternal(InOutHandle, Object, nullptr, FunctionName, Rate, bLoop, FirstDelay);
}

void FTimerManager::SetTimerInternal(FTimerHandle& InOutHandle, UObject* Object, std::function<void()> Callback, FName FunctionName, float Rate,
                                     bool bLoop, float FirstDelay)
{
    ClearTimer(InOutHandle);
    if (Rate <= 0.f) return;
    FTimer Timer;
    Timer.Id = NextId++;
    Timer.Order = NextOrder++;
    Timer.Object = Object;
    // Kept apart from the weak pointer, which reads null both when the object was destroyed and
    // when none was given; Tick drops the first kind and still runs the second.
    Timer.bHasObject = Object != nullptr;
    Timer.Callback = std::move(Callback);
    Timer.FunctionName = FunctionName;
    // With CurrentTime 10 and Rate 2, a FirstDelay of -1 gives Due 12, while 0 gives Due 10.
    Timer.Due = CurrentTime + (FirstDelay >= 0.f ? FirstDelay : Rate);
    Timer.Rate = Rate;
    Timer.bLoop = bLoop;
    Timers.Add(std::move(Timer));
    InOutHandle.Handle = Timers.Last().Id;
}

FTimerManager::FTimer* FTimerManager::Find(uint64 Id)
{
    return Id ? Timers.FindByPredicate([Id](const FTimer& T) { return T.Id == Id; }) : nullptr;
}

const FTimerManager::FTimer* FTimerManager::Find(uint64 Id) const
{
    return Id ? Timers.FindByPredicate([Id](const FTimer& T) { return T.Id == Id; }) : nullptr;
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
    const uint64 Id = InOutHandle.Handle;
    if (Id) Timers.RemoveAll([Id](const FTimer& T) { return T.Id == Id; });
    InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const UObject* Object)
{
    if (!Object) return;
    // By slot and serial: the object may already be destroyed, so its weak pointer reads null.
    const FWeakObjectPtr Owner(Object);
    Timers.RemoveAll([&Owner](const FTimer& T) { return T.bHasObject && T.Object == Owner; });
}

bool FTimerManager::IsTimerActive(FTimerHandle Handle) const { return Find(Handle.Handle) != nullptr; }

float FTimerManager::GetTimerRemaining(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle.Handle);
    return T ? static_cast<float>(T->Due - CurrentTime) : -1.f;
}

float FTimerManager::GetTimerRate(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle.Handle);
    return T ? T->Rate : -1.f;
}

void FTimerManager::Tick(double Now)
{
    CurrentTime = Now;
    // Each round takes the earliest due timer; a callback may set, clear or destroy anything.
    for (int32 Guard = 0; Guard < 100000; ++Guard)
    {
        int32 Earliest = INDEX_NONE;
        for (int32 i = 0; i < Timers.Num(); ++i)
        {
            const FTimer& T = Timers[i];
            // The small tolerance still runs a timer whose due time rounding has pushed just past
            // Now.
            if (T.Due > Now + 1e-9) continue;
            if (Earliest == INDEX_NONE || T.Due < Timers[Earliest].Due || (T.Due == Timers[Earliest].Due && T.Order < Timers[Earliest].Order))
                Earliest = i;
        }
        if (Earliest == INDEX_NONE) return;

        FTimer& Timer = Timers[Earliest];
        UObject* Object = Timer.bHasObject ? Timer.Object.Get() : nullptr;
        if (Timer.bHasObject && !Object)
        {
            Timers.RemoveAt(Earliest); // its object is gone
            continue;
        }
        // Copied out because the entry may be removed below, and a callback that sets or clears
        // timers can invalidate the Timer reference.
        std::function<void()> Callback = Timer.Callback;
        const FName FunctionName = Timer.FunctionName;
        if (Timer.bLoop)
        {
            // Stepping from the old due time, not from Now, prevents drift and catches up after a
            // long frame: Due 1.0 with Rate 0.5 and Now 2.0 runs at 1.0, 1.5 and 2.0.
            Timer.Due += Timer.Rate;
        }
        else
        {
            Timers.RemoveAt(Earliest);
        }
        if (Callback)
        {
            Callback();
        }
        else if (Object)
        {
            if (UFunction* Function = Object->FindFunction(FunctionName))
            {
                FParamBlock Block(Function);
                Object->ProcessEvent(Function, Block.GetData());
            }
        }
    }
}
