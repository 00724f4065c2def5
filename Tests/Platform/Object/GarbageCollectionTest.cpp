#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>

#include <vector>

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

// Records, when it is about to be freed, what its references then point at.
class UTestDestroyProbe : public UObject
{
    DECLARE_CLASS(UTestDestroyProbe, UObject)

public:
    UTestDestroyProbe() = default;
    void BeginDestroy() override
    {
        Seen().Add(GetName() + "->" + (Other ? Other->GetName() : FString("null")) + "," + (Entries.IsEmpty() || !Entries[0].Friend ? FString("null") : Entries[0].Friend->GetName()));
        Super::BeginDestroy();
    }
    static TArray<FString>& Seen()
    {
        static TArray<FString> Lines;
        return Lines;
    }

    UObject* Other = nullptr;
    TArray<FTestStats> Entries;
};

IMPLEMENT_CLASS(UTestDestroyProbe, TEXT("/Script/CollectionTests"))
void UTestDestroyProbe::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Other", &UTestDestroyProbe::Other, PropSpec::None);
    R.Property("Entries", &UTestDestroyProbe::Entries, PropSpec::None);
}

TEST(GarbageCollection, ReferencesInArraysOfStructsKeepTheirTargetsAndAreNulledWhenTheTargetIsDestroyed)
{
    UTestDestroyProbe* Root = NewObject<UTestDestroyProbe>();
    Root->AddToRoot();
    UTestObject* Kept = NewObject<UTestObject>();
    UTestObject* Victim = NewObject<UTestObject>();
    Root->Entries.SetNum(2);
    Root->Entries[0].Friend = Kept;
    Root->Entries[1].Friend = Victim;
    const TWeakObjectPtr<UTestObject> WeakKept(Kept);
    CollectGarbage();
    ASSERT_TRUE(WeakKept.IsValid());
    EXPECT_EQ(Root->Entries[0].Friend, Kept);

    Victim->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(Root->Entries[0].Friend, Kept);
    EXPECT_EQ(Root->Entries[1].Friend, nullptr);
    Root->RemoveFromRoot();
    CollectGarbage();
}

// An object that something live still references goes when an object it lives in is destroyed;
// every reference to it is nulled, wherever it is held.
TEST(GarbageCollection, AReachableObjectInsideADestroyedOneGoesAndItsReferencesAreNulled)
{
    UTestObject* Root = NewObject<UTestObject>();
    Root->AddToRoot();
    UTestObject* Outer = NewObject<UTestObject>();
    UTestObject* Middle = NewObject<UTestObject>(Outer);
    UTestObject* Inner = NewObject<UTestObject>(Middle);
    UTestObject* Bystander = NewObject<UTestObject>();
    Root->Other = Inner;
    Root->Others = {Bystander, Middle, Inner};
    Root->StatsValue.Friend = Inner;
    Bystander->Other = Root;
    const TWeakObjectPtr<UTestObject> WeakBystander(Bystander), WeakInner(Inner);

    Outer->MarkPendingKill();
    const FGarbageCollectionStats Stats = CollectGarbage();
    EXPECT_GE(Stats.NumFreed, 3);
    EXPECT_FALSE(WeakInner.IsValid());
    ASSERT_TRUE(WeakBystander.IsValid());
    EXPECT_EQ(Root->Other, nullptr);
    EXPECT_EQ(Root->Others, TArray<UTestObject*>({Bystander, nullptr, nullptr}));
    EXPECT_EQ(Root->StatsValue.Friend, nullptr);
    EXPECT_EQ(Bystander->Other, Root);
    Root->RemoveFromRoot();
    CollectGarbage();
}

// The hooks of the objects freed together run in the order of the object table and see each
// other's references intact; only the objects that stay have theirs nulled.
TEST(GarbageCollection, ObjectsFreedTogetherSeeEachOthersReferencesInTheirHooks)
{
    UTestDestroyProbe* Root = NewObject<UTestDestroyProbe>(nullptr, "ProbeRoot");
    Root->AddToRoot();
    UTestDestroyProbe* First = NewObject<UTestDestroyProbe>(nullptr, "ProbeFirst");
    UTestDestroyProbe* Second = NewObject<UTestDestroyProbe>(nullptr, "ProbeSecond");
    UTestObject* Loose = NewObject<UTestObject>(nullptr, "Loose");
    ASSERT_LT(First->GetUniqueID(), Second->GetUniqueID());
    First->Other = Second;
    First->Entries.SetNum(1);
    First->Entries[0].Friend = Loose;
    Second->Other = First;
    Root->Other = First;
    Root->Entries.SetNum(1);
    Root->Entries[0].Friend = Loose;
    First->MarkPendingKill();
    Second->MarkPendingKill();
    Loose->MarkPendingKill();

    UTestDestroyProbe::Seen().Empty();
    CollectGarbage();
    EXPECT_EQ(Root->Other, nullptr);
    EXPECT_EQ(Root->Entries[0].Friend, nullptr);
    EXPECT_EQ(UTestDestroyProbe::Seen(), TArray<FString>({"ProbeFirst->ProbeSecond,Loose", "ProbeSecond->ProbeFirst,null"}));
    Root->RemoveFromRoot();
    CollectGarbage();
}

// A graph wider and deeper than anything marking holds in flight at once, and large enough (some
// ten thousand objects) to be marked the way large worlds are: chains hanging off one wide array,
// some cut by a destroyed link, and many references in one array to one destroyed object.
// Everything before a cut stays, everything from the cut on goes, and every reference to a
// destroyed object is nulled wherever it sits.
TEST(GarbageCollection, AWideDeepGraphKeepsExactlyWhatIsReachableAndNullsEveryReferenceToADestroyedObject)
{
    constexpr int32 NumChains = 330;
    constexpr int32 ChainLength = 30;
    UTestObject* Root = NewObject<UTestObject>();
    Root->AddToRoot();
    UTestObject* Victim = NewObject<UTestObject>();
    Victim->MarkPendingKill();
    std::vector<std::vector<UTestObject*>> Chains(NumChains);
    std::vector<std::vector<TWeakObjectPtr<UTestObject>>> Weak(NumChains);
    std::vector<int32> Cut;
    for (int32 c = 0; c < NumChains; ++c)
    {
        std::vector<UTestObject*>& Chain = Chains[c];
        std::vector<TWeakObjectPtr<UTestObject>>& ChainWeak = Weak[c];
        for (int32 d = 0; d < ChainLength; ++d)
        {
            UTestObject* Link = NewObject<UTestObject>();
            if (d > 0) Chain.back()->Other = Link;
            // Every link also points at the destroyed object, and at the root (a marked one).
            Link->Others = {Victim, Root};
            Chain.push_back(Link);
            ChainWeak.emplace_back(Link);
        }
        Root->Others.Add(Chain[0]);
        Root->Others.Add(Victim);
        // Chains with c % 3 == 0 stay whole; the others lose the link at depth c % ChainLength.
        Cut.push_back(c % 3 == 0 ? ChainLength : c % ChainLength);
        if (Cut.back() < ChainLength) Chain[Cut.back()]->MarkPendingKill();
    }

    CollectGarbage();
    for (int32 c = 0; c < NumChains; ++c)
    {
        EXPECT_EQ(Root->Others[2 * c], Cut[c] == 0 ? nullptr : Chains[c][0]) << "chain " << c;
        EXPECT_EQ(Root->Others[2 * c + 1], nullptr) << "the root's reference " << 2 * c + 1 << " to the destroyed object";
        for (int32 d = 0; d < ChainLength; ++d)
        {
            ASSERT_EQ(Weak[c][d].IsValid(), d < Cut[c]) << "chain " << c << " link " << d << " (cut at " << Cut[c] << ")";
            if (d >= Cut[c]) continue;
            UTestObject* Link = Chains[c][d];
            EXPECT_EQ(Link->Others, TArray<UTestObject*>({nullptr, Root})) << "chain " << c << " link " << d;
            EXPECT_EQ(Link->Other, d + 1 < Cut[c] ? Chains[c][d + 1] : nullptr) << "chain " << c << " link " << d;
        }
    }
    Root->RemoveFromRoot();
    CollectGarbage();
}
