/*
 * Checks the blackboard component as a store of typed values under named keys, and the asset that
 * lists those keys. KindCases describes every kind of value by one write and two read functions,
 * so the same checks run over all of them. AllKinds builds an asset with one key for each case,
 * and NewBlackboard binds a component to it. Together the tests show that a value comes back under
 * its own key and kind, that anything else is ignored in silence, and that objects are not kept
 * alive.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The names and kinds must match the rows of KindCases. A row without its key here would fail,
// because writes to unknown keys are dropped.
UBlackboardData* AllKinds()
{
    return MakeBlackboard({{"Target", EBlackboardKeyType::Object},
                           {"Agro", EBlackboardKeyType::Bool},
                           {"Home", EBlackboardKeyType::Vector},
                           {"Courage", EBlackboardKeyType::Float},
                           {"Wave", EBlackboardKeyType::Int},
                           {"Mood", EBlackboardKeyType::Name}});
}

// One kind of key: how to write a sample value under a name and tell whether a read gives it back
// or the empty value.
struct FKindCase
{
    const char* Key;
    // The functions take the key name as an argument instead of using Key, so that a test can aim
    // them at a missing key or at a key of another kind.
    std::function<void(UBlackboardComponent&, FName)> Write;
    std::function<bool(const UBlackboardComponent&, FName)> ReadsSample;
    // Not simply the opposite of ReadsSample: an int key holding 3 is neither the sample 7 nor the
    // empty 0, and fails both.
    std::function<bool(const UBlackboardComponent&, FName)> ReadsEmpty;
};

// Sample must not be null, or the object row could not tell its sample from the empty value. The
// lambdas capture the bare pointer, so the object has to outlive the returned cases. The vector
// row also checks IsVectorValueSet, which tells a stored zero vector from no value.
TArray<FKindCase> KindCases(UObject* Sample)
{
    return {
        {"Target", [Sample](UBlackboardComponent& B, FName K) { B.SetValueAsObject(K, Sample); },
         [Sample](const UBlackboardComponent& B, FName K) { return B.GetValueAsObject(K) == Sample; },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsObject(K) == nullptr; }},
        {"Agro", [](UBlackboardComponent& B, FName K) { B.SetValueAsBool(K, true); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsBool(K); },
         [](const UBlackboardComponent& B, FName K) { return !B.GetValueAsBool(K); }},
        {"Home", [](UBlackboardComponent& B, FName K) { B.SetValueAsVector(K, FVector(1.f, 2.f, 3.f)); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsVector(K) == FVector(1.f, 2.f, 3.f) && B.IsVectorValueSet(K); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsVector(K) == FVector::ZeroVector && !B.IsVectorValueSet(K); }},
        {"Courage", [](UBlackboardComponent& B, FName K) { B.SetValueAsFloat(K, 0.75f); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsFloat(K) == 0.75f; },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsFloat(K) == 0.f; }},
        {"Wave", [](UBlackboardComponent& B, FName K) { B.SetValueAsInt(K, 7); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsInt(K) == 7; },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsInt(K) == 0; }},
        {"Mood", [](UBlackboardComponent& B, FName K) { B.SetValueAsName(K, "Angry"); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsName(K) == FName("Angry"); },
         [](const UBlackboardComponent& B, FName K) { return B.GetValueAsName(K).IsNone(); }},
    };
}

// Asset is dereferenced and must not be null. The component gets no owner and is not rooted, so a
// test that steps a world has to keep it alive itself.
UBlackboardComponent* NewBlackboard(UBlackboardData* Asset)
{
    auto* Blackboard = NewObject<UBlackboardComponent>();
    Blackboard->InitializeBlackboard(*Asset);
    return Blackboard;
}
} // namespace

TEST(Blackboard, EveryKindOfValueIsWrittenAndReadByKeyName)
{
    // Any object will do as the sample; this class is just at hand.
    UObject* Sample = NewObject<UBlackboardData>();
    for (const FKindCase& C : KindCases(Sample))
    {
        UBlackboardComponent* Blackboard = NewBlackboard(AllKinds());
        // Checked before the write, so that the sample read below can only come from the write.
        EXPECT_TRUE(C.ReadsEmpty(*Blackboard, C.Key)) << C.Key << ": a new blackboard holds empty values";
        C.Write(*Blackboard, C.Key);
        EXPECT_TRUE(C.ReadsSample(*Blackboard, C.Key)) << C.Key;
        // Written as "Target" and read back as "TARGET", for instance.
        EXPECT_TRUE(C.ReadsSample(*Blackboard, FName(FString(C.Key).ToUpper()))) << C.Key << ": key names are case-insensitive";
        Blackboard->ClearValue(C.Key);
        EXPECT_TRUE(C.ReadsEmpty(*Blackboard, C.Key)) << C.Key << ": cleared";
    }
}

TEST(Blackboard, UnknownKeysAndOtherKindsAreIgnoredWithoutAWord)
{
    UObject* Sample = NewObject<UBlackboardData>();
    const TArray<FKindCase> Cases = KindCases(Sample);
    // Captures the log for all the writes and reads that follow; it is checked after the loop.
    FLogCapture Log;
    for (const FKindCase& Writer : Cases)
    {
        UBlackboardComponent* Blackboard = NewBlackboard(AllKinds());
        Writer.Write(*Blackboard, "NoSuchKey");
        EXPECT_TRUE(Writer.ReadsEmpty(*Blackboard, "NoSuchKey")) << Writer.Key;
        // Written under every other kind's key: nothing changes anywhere.
        for (const FKindCase& Other : Cases)
        {
            // Compares addresses, which works because both loops go over the same array by
            // reference. The float case, for instance, writes 0.75 under the five keys that are
            // not floats.
            if (&Other != &Writer) Writer.Write(*Blackboard, Other.Key);
        }
        for (const FKindCase& Other : Cases)
        {
            // Reads each key as its own kind. This includes the writer's own key, which was never
            // written and must not have caught a value meant for another.
            EXPECT_TRUE(Other.ReadsEmpty(*Blackboard, Other.Key)) << Other.Key << " after writes of " << Writer.Key << " values";
            if (&Other != &Writer)
            {
                // Reading a key as the wrong kind gives the empty value of the kind asked for.
                EXPECT_TRUE(Writer.ReadsEmpty(*Blackboard, Other.Key)) << Writer.Key << " read from " << Other.Key;
            }
        }
    }
    EXPECT_TRUE(Log.GetLines().IsEmpty());
    // A blackboard without an asset reads empty too.
    auto* Bare = NewObject<UBlackboardComponent>();
    // InitializeBlackboard was never called on this one, so it has no keys to write to.
    Bare->SetValueAsBool("Agro", true);
    EXPECT_FALSE(Bare->GetValueAsBool("Agro"));
    EXPECT_FALSE(Bare->HasValidAsset());
}

TEST(Blackboard, ObjectValuesAreHeldWeakly)
{
    FTestWorld World;
    AFrameworkTestActor* Enemy = World.Spawn(FVector::ZeroVector, "Enemy");
    UBlackboardComponent* Blackboard = NewBlackboard(AllKinds());
    // World.Step can run a collection, and a local pointer does not keep the component alive.
    // Without the root it could be freed before the last read.
    Blackboard->AddToRoot();
    Blackboard->SetValueAsObject("Target", Enemy);
    Enemy->Destroy();
    // No step has run since Destroy, so this answer does not depend on the actor having been
    // collected.
    EXPECT_EQ(Blackboard->GetValueAsObject("Target"), nullptr) << "a destroyed target reads as none at once";
    // Gives the collection a chance to free the actor. The stored reference must then still read
    // as null and not point at freed memory.
    World.Step();
    EXPECT_EQ(Blackboard->GetValueAsObject("Target"), nullptr);
    // Undoes AddToRoot, or the component would stay alive for the rest of the test run.
    Blackboard->RemoveFromRoot();
}

TEST(Blackboard, AnAssetRefusesNamelessAndRepeatedKeys)
{
    UBlackboardData* Asset = MakeBlackboard({{"Target", EBlackboardKeyType::Object}});
    FLogCapture Log;
    // Differs from the existing key in case and in kind; the name alone decides that it is a
    // repeat.
    EXPECT_FALSE(Asset->AddKey("target", EBlackboardKeyType::Bool));
    EXPECT_FALSE(Asset->AddKey(NAME_None, EBlackboardKeyType::Bool));
    EXPECT_EQ(Asset->GetNumKeys(), 1);
    EXPECT_EQ(Log.CountContaining(Asset->GetName()), 2) << "each refusal names the asset";
    // The refused keys took no index, and the lookup ignores case as well.
    EXPECT_EQ(Asset->GetKeyIndex("TARGET"), 0);
    EXPECT_EQ(Asset->GetKeyIndex("Other"), INDEX_NONE);
}
