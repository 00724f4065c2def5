#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>

TEST(GarbageCollection, FreesTheUnreachableAndKeepsTheReachable)
{
    UTestObject* Root = NewObject<UTestObject>();
    Root->AddToRoot();
    UTestObject* Held = NewObject<UTestObject>();
    UTestObject* InArray = NewObject<UTestObject>();
    UTestObject* InStruct = NewObject<UTestObject>();
    UTestObject* Loose = NewObject<UTestObject>();
    UTestObject* Inner = NewObject<UTestObject>(Loose); // inside something that goes
    Root->Other = Held;
    Root->Others.Add(InArray);
    Root->StatsValue.Friend = InStruct;
    const TWeakObjectPtr<UTestObject> WeakLoose(Loose), WeakInner(Inner), WeakHeld(Held);

    const FGarbageCollectionStats Stats = CollectGarbage();
    EXPECT_GE(Stats.NumFreed, 2);
    EXPECT_FALSE(WeakLoose.IsValid());
    EXPECT_FALSE(WeakInner.IsValid());
    EXPECT_TRUE(WeakHeld.IsValid());
    EXPECT_EQ(Root->Other, Held);
    EXPECT_EQ(Root->Others[0], InArray);
    EXPECT_EQ(Root->StatsValue.Friend, InStruct);
    Root->RemoveFromRoot();
    CollectGarbage();
}

TEST(GarbageCollection, NullsReflectedReferencesToADestroyedObject)
{
    UTestObject* Root = NewObject<UTestObject>();
    Root->AddToRoot();
    UTestObject* Victim = NewObject<UTestObject>();
    Root->Other = Victim;
    Root->Others = {Victim, Root, Victim};
    Root->StatsValue.Friend = Victim;
    Root->WeakOther = Victim;
    Victim->MarkPendingKill();
    EXPECT_FALSE(Root->WeakOther.IsValid()) << "a destroyed object reads as gone before it is freed";

    CollectGarbage();
    EXPECT_EQ(Root->Other, nullptr);
    EXPECT_EQ(Root->Others, TArray<UTestObject*>({nullptr, Root, nullptr}));
    EXPECT_EQ(Root->StatsValue.Friend, nullptr);
    EXPECT_EQ(Root->WeakOther.Get(), nullptr);
    Root->RemoveFromRoot();
    CollectGarbage();
}

TEST(GarbageCollection, AFreedSlotIsNotMistakenForItsNextOccupant)
{
    UTestObject* First = NewObject<UTestObject>();
    const TWeakObjectPtr<UTestObject> Weak(First);
    const int32 Index = First->GetUniqueID();
    CollectGarbage();
    UTestObject* Next = NewObject<UTestObject>();
    EXPECT_EQ(Next->GetUniqueID(), Index) << "the lowest free slot is reused";
    EXPECT_EQ(Weak.Get(), nullptr);
    CollectGarbage();
}

TEST(GarbageCollection, TheOutersOfReachableObjectsStay)
{
    UTestObject* Outer = NewObject<UTestObject>();
    UTestObject* Inner = NewObject<UTestObject>(Outer);
    UTestObject* Root = NewObject<UTestObject>();
    Root->AddToRoot();
    Root->Other = Inner;
    const TWeakObjectPtr<UTestObject> WeakOuter(Outer);
    CollectGarbage();
    EXPECT_TRUE(WeakOuter.IsValid());
    Root->RemoveFromRoot();
    CollectGarbage();
    EXPECT_FALSE(WeakOuter.IsValid());
}
