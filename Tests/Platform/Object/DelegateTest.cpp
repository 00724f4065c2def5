/*
 * Exercises a dynamic multicast delegate, OnNotify of UTestObject, from binding to broadcast.
 * Native handlers are bound by member pointer and script handlers by function name; the tests then
 * read the counters that the handlers leave on the listener. They cover order, duplicates, refused
 * functions, dead listeners, changes to the list during a broadcast, and the lines that a
 * broadcast writes to the trace.
 */
#include "Platform/Core/Trace.h"
#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Built once and shared by two tests. Receive cannot do this job, because the handler has to
// change the list it is being called from.
UClass* UnbindingListenerClass()
{
    // A listener that unbinds a given other listener (held in Other) when it receives.
    static UClass* Class = [] {
        FScriptClassBuilder B("Delegate_Unbinder", UTestObject::StaticClass());
        // The parameters must match those of OnNotify, an object and an int32, for the binding to
        // be accepted.
        B.Function("ReceiveAndUnbind", {"Sender", "Amount"}, [](FScriptFrame& F, UTestObject* Sender, int32 Amount) {
            UTestObject* Self = F.GetSelf<UTestObject>();
            ++Self->Received;
            // Names both object and function, as a binding is identified by the pair.
            Sender->OnNotify.RemoveDynamic(Self->Other, &UTestObject::Receive);
        });
        return B.Build();
    }();
    return Class;
}
} // namespace

TEST(Delegates, BroadcastReachesBindingsInOrderWithTheArguments)
{
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* A = NewObject<UTestObject>();
    UTestObject* B = NewObject<UTestObject>();
    EXPECT_TRUE(Sender->OnNotify.AddDynamic(A, &UTestObject::Receive));
    EXPECT_TRUE(Sender->OnNotify.AddDynamic(B, &UTestObject::Receive));
    Sender->OnNotify.Broadcast(Sender, 7);
    EXPECT_EQ(A->Received, 1);
    EXPECT_EQ(B->LastAmount, 7);
    EXPECT_EQ(B->LastSender, Sender);
    // The first binding made stays first in the list.
    EXPECT_EQ(Sender->OnNotify.GetBindings()[0].GetUObject(), A);
}

TEST(Delegates, ADuplicateBindingIsKeptOnce)
{
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* A = NewObject<UTestObject>();
    Sender->OnNotify.AddDynamic(A, &UTestObject::Receive);
    // Both ways of adding are tried on the same pair, and neither may leave a second entry; a
    // double entry would make the broadcast below count 2.
    Sender->OnNotify.AddUniqueDynamic(A, &UTestObject::Receive);
    EXPECT_EQ(Sender->OnNotify.GetBindings().Num(), 1);
    Sender->OnNotify.Broadcast(Sender, 1);
    EXPECT_EQ(A->Received, 1);
}

TEST(Delegates, AnUnreflectedOrMismatchedFunctionIsRefused)
{
    // Must exist before the refused calls, so that their messages are captured.
    FLogCapture Capture;
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* A = NewObject<UTestObject>();
    EXPECT_FALSE(Sender->OnNotify.AddDynamic(A, &UTestObject::Unreflected));
    EXPECT_TRUE(Capture.Contains("has no reflected function named Unreflected"));
    EXPECT_FALSE(Sender->OnNotify.AddDynamic(A, &UTestObject::Ping)); // takes no parameters
    EXPECT_TRUE(Capture.Contains("its parameters do not match the signature"));
    // A refused function must leave no half-made binding behind.
    EXPECT_FALSE(Sender->OnNotify.IsBound());
    Sender->OnNotify.Broadcast(Sender, 1); // nothing bound: nothing happens
}

TEST(Delegates, ADestroyedHandlerIsSkippedAndDropped)
{
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* Gone = NewObject<UTestObject>();
    UTestObject* Stays = NewObject<UTestObject>();
    Sender->OnNotify.AddDynamic(Gone, &UTestObject::Receive);
    Sender->OnNotify.AddDynamic(Stays, &UTestObject::Receive);
    // Only marks the object. No collection runs in this test, so Gone->Received can still be read
    // below.
    Gone->MarkPendingKill();
    Sender->OnNotify.Broadcast(Sender, 3);
    EXPECT_EQ(Gone->Received, 0);
    EXPECT_EQ(Stays->Received, 1);
    // The broadcast itself removes the dead entry, taking the list from two bindings to one.
    ASSERT_EQ(Sender->OnNotify.GetBindings().Num(), 1);
    EXPECT_EQ(Sender->OnNotify.GetBindings()[0].GetUObject(), Stays);
}

TEST(Delegates, AHandlerThatUnbindsDuringABroadcastDoesNotDisturbIt)
{
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* Unbinder = NewObject<UTestObject>(nullptr, UnbindingListenerClass());
    UTestObject* Later = NewObject<UTestObject>();
    Unbinder->Other = Later;
    // Bound before Later on purpose: in the other order Later would receive before the unbinding,
    // and the test would prove nothing. A script function has no C++ member pointer, so it is
    // bound by name.
    Sender->OnNotify.__Internal_AddDynamic(Unbinder, "ReceiveAndUnbind");
    Sender->OnNotify.AddDynamic(Later, &UTestObject::Receive);
    Sender->OnNotify.Broadcast(Sender, 1);
    EXPECT_EQ(Unbinder->Received, 1);
    EXPECT_EQ(Later->Received, 1) << "the broadcast runs over the list as it was when it started";
    // The second broadcast no longer finds Later in the list, so its count stays at 1.
    Sender->OnNotify.Broadcast(Sender, 1);
    EXPECT_EQ(Later->Received, 1) << "the unbinding takes effect for the next broadcast";
}

TEST(Delegates, AScriptFunctionCanBeBound)
{
    UTestObject* Sender = NewObject<UTestObject>();
    UTestObject* Listener = NewObject<UTestObject>(nullptr, UnbindingListenerClass());
    // The handler reads Other. This object was never bound, so the removal inside the handler
    // finds no match.
    Listener->Other = NewObject<UTestObject>();
    EXPECT_TRUE(Sender->OnNotify.__Internal_AddDynamic(Listener, "ReceiveAndUnbind"));
    Sender->OnNotify.Broadcast(Sender, 1);
    EXPECT_EQ(Listener->Received, 1);
}

TEST(Delegates, BroadcastsAndRaisedEventsReachTheTrace)
{
    FLogCapture Capture;
    FTrace::SetEnabled(true);
    // The fixed name makes the expected trace lines predictable.
    UTestObject* Sender = NewObject<UTestObject>(nullptr, "TraceSender");
    // Nothing is bound, and the broadcast is traced all the same.
    Sender->OnNotify.Broadcast(Sender, 1);
    Sender->Poke();
    Sender->Add(1, 2); // a plain function is not an event: not traced
    // The switch is global, so leaving it on would make later tests trace as well.
    FTrace::SetEnabled(false);
    EXPECT_EQ(Capture.Lines, TArray<FString>({"Event: TraceSender.OnNotify(\"TraceSender\", 1)", "Event: TraceSender.Poke()"}));
}
