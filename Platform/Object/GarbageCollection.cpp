#include "Platform/Object/GarbageCollection.h"

#include "Platform/Core/Prefetch.h"
#include "Platform/Object/Class.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectAllocator.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Property.h"

#include <vector>

namespace
{
using FReferenceSlot = UStruct::FReferenceSlot;

// Adapts a callable taking UObject*& to the visitor that properties without a flattened form use.
template <typename FOnReference>
class TLambdaVisitor final : public FReferenceVisitor
{
public:
    explicit TLambdaVisitor(FOnReference& InOnReference) : OnReference(InOnReference) {}
    void Visit(UObject*& Reference) override { OnReference(Reference); }

private:
    FOnReference& OnReference;
};

// Calls OnReference for every reflected object reference held by Object.
template <typename FOnReference>
void ForEachReference(UObject* Object, FOnReference& OnReference)
{
    uint8* Base = reinterpret_cast<uint8*>(Object);
    for (const FReferenceSlot& Slot : Object->GetClass()->GetReferenceSlots())
    {
        void* Value = Base + Slot.Offset;
        switch (Slot.Kind)
        {
        case FReferenceSlot::EKind::Pointer:
            OnReference(*static_cast<UObject**>(Value));
            break;
        case FReferenceSlot::EKind::PointerArray:
        {
            const auto* Array = static_cast<const FArrayProperty*>(Slot.Property);
            const int32 Num = Array->Num(Value);
            if (Num == 0) break;
            // A TArray's elements are contiguous.
            UObject** Elements = static_cast<UObject**>(Array->GetElement(Value, 0));
            for (int32 i = 0; i < Num; ++i) OnReference(Elements[i]);
            break;
        }
        case FReferenceSlot::EKind::Property:
        {
            TLambdaVisitor<FOnReference> Visitor(OnReference);
            Slot.Property->VisitReferences(Value, Visitor);
            break;
        }
        }
    }
}

// Asks for the lines of an object's header (class, outer, flags, index).
void PrefetchHeader(const UObject* Object)
{
    Memory::PrefetchForRead(Object);
    Memory::PrefetchForRead(reinterpret_cast<const uint8*>(Object) + sizeof(UObject) - 1);
}

// Asks for what marking reads of an object a reference names: its flags and index, which sit
// together at the end of the header.
void PrefetchMarkState(const UObject* Object) { Memory::PrefetchForRead(reinterpret_cast<const uint8*>(Object) + sizeof(UObject) - 1); }

// Asks for the members of an object that hold references (for an array, the array itself).
// Reads the object's class, so its header should be on its way first.
void PrefetchReferences(UObject* Object)
{
    const uint8* Base = reinterpret_cast<const uint8*>(Object);
    for (const FReferenceSlot& Slot : Object->GetClass()->GetReferenceSlots()) Memory::PrefetchForRead(Base + Slot.Offset);
}

// Asks for the first elements of an object's arrays of references. Reads the arrays themselves,
// so PrefetchReferences should have asked for them first.
void PrefetchArrayElements(UObject* Object)
{
    uint8* Base = reinterpret_cast<uint8*>(Object);
    for (const FReferenceSlot& Slot : Object->GetClass()->GetReferenceSlots())
    {
        if (Slot.Kind != FReferenceSlot::EKind::PointerArray) continue;
        void* Value = Base + Slot.Offset;
        const auto* Array = static_cast<const FArrayProperty*>(Slot.Property);
        const int32 Num = Array->Num(Value);
        if (Num == 0) continue;
        const auto* Elements = static_cast<const UObject* const*>(Array->GetElement(Value, 0));
        // Up to four lines: longer arrays are read in order, which the processor follows by itself.
        constexpr int32 PerLine = 64 / sizeof(UObject*);
        for (int32 i = 0; i < Num && i < 4 * PerLine; i += PerLine) Memory::PrefetchForRead(Elements + i);
    }
}

// Below this many slots in the object table, marking looks at what it finds at once; from it on,
// marking asks for memory ahead (see CollectGarbage). A few thousand objects with their members
// fit a core's own cache, where asking ahead only costs instructions.
constexpr int32 PrefetchFromObjects = 8192;

// State kept from pass to pass so that a pass allocates nothing once the buffers have grown. A
// pass marks an object by writing the pass's epoch at its index, so marks need no clearing.
struct FCollectorState
{
    std::vector<uint32> Marks;
    uint32 Epoch = 0;
    std::vector<UObject*> Pending;
    // References, met while marking, to objects already destroyed.
    std::vector<UObject**> ToDestroyed;
};

FCollectorState& GetState()
{
    static FCollectorState State;
    return State;
}
} // namespace

FGarbageCollectionStats FGarbageCollector::CollectGarbage()
{
    FObjectTable& Table = FObjectTable::Get();
    const int32 MaxIndex = Table.GetMaxIndex();
    FGarbageCollectionStats Stats;

    FCollectorState& State = GetState();
    std::vector<uint32>& Marks = State.Marks;
    if (Marks.size() < static_cast<size_t>(MaxIndex)) Marks.resize(MaxIndex, 0);
    if (++State.Epoch == 0)
    {
        std::fill(Marks.begin(), Marks.end(), 0);
        State.Epoch = 1;
    }
    const uint32 Epoch = State.Epoch;
    std::vector<UObject*>& Pending = State.Pending;
    std::vector<UObject**>& ToDestroyed = State.ToDestroyed;
    Pending.clear();
    ToDestroyed.clear();

    int32 NumMarked = 0;
    auto IsMarked = [&](const UObject* Object) { return Marks[Object->GetUniqueID()] == Epoch; };
    auto Mark = [&](UObject* Object) {
        Marks[Object->GetUniqueID()] = Epoch;
        ++NumMarked;
        Pending.push_back(Object);
    };
    // A destroyed object is never marked: it goes, and everything inside it goes with it.
    auto MarkReference = [&](UObject*& Reference) {
        UObject* Target = Reference;
        if (!Target || IsMarked(Target)) return;
        if (Target->IsPendingKill()) ToDestroyed.push_back(&Reference);
        else Mark(Target);
    };

    // Mark from the roots.
    for (int32 i = 0; i < MaxIndex; ++i)
    {
        const uint32 Flags = Table.GetFlagsAt(i);
        if ((Flags & (RF_RootSet | RF_ClassDefaultObject)) && !(Flags & RF_BeginDestroyed)) Mark(Table.GetObjectAt(i));
    }
    // Whether some marked object lives in a destroyed one (and so goes although it is marked).
    bool bMarkedInsideDestroyed = false;
    auto VisitMarked = [&](UObject* Object, auto& OnReference) {
        // An object keeps the object it lives in alive.
        if (UObject* Outer = Object->GetOuter(); Outer && !IsMarked(Outer))
        {
            if (Outer->IsPendingKill()) bMarkedInsideDestroyed = true;
            else Mark(Outer);
        }
        ForEachReference(Object, OnReference);
    };

    if (MaxIndex < PrefetchFromObjects)
    {
        // A small world's objects stay in the core's own cache: each found object is looked at
        // at once.
        while (!Pending.empty())
        {
            UObject* Object = Pending.back();
            Pending.pop_back();
            VisitMarked(Object, MarkReference);
        }
    }
    else
    {
        // A large world's objects are not in cache, and each step of marking reads memory that
        // the one before it found: an object's references, then the objects they name. So both
        // wait in short queues after they are found, their memory asked for, and are looked at
        // once it has had time to arrive. Which objects get marked does not depend on the order
        // of marking.
        constexpr uint32 QueueSize = 16;
        constexpr uint32 QueueMask = QueueSize - 1;
        UObject** References[QueueSize];
        uint32 FirstReference = 0;
        uint32 NumReferences = 0;
        auto QueueReference = [&](UObject*& Reference) {
            UObject* Target = Reference;
            if (!Target) return;
            PrefetchMarkState(Target);
            if (NumReferences == QueueSize)
            {
                UObject** Oldest = References[FirstReference];
                References[FirstReference] = &Reference;
                FirstReference = (FirstReference + 1) & QueueMask;
                MarkReference(*Oldest);
            }
            else
            {
                References[(FirstReference + NumReferences) & QueueMask] = &Reference;
                ++NumReferences;
            }
        };
        // Found objects wait here in the order they will be looked at; each is asked for in three
        // steps as it moves up (its header, then its reference members, which need its class
        // from the header, then its arrays' elements, which need the arrays).
        UObject* Ready[QueueSize];
        uint32 FirstReady = 0;
        uint32 NumReady = 0;
        constexpr uint32 MembersStep = 5;
        constexpr uint32 ElementsStep = 10;
        while (true)
        {
            while (NumReady < QueueSize && !Pending.empty())
            {
                UObject* Object = Pending.back();
                Pending.pop_back();
                PrefetchHeader(Object);
                Ready[(FirstReady + NumReady) & QueueMask] = Object;
                ++NumReady;
                if (NumReady > MembersStep) PrefetchReferences(Ready[(FirstReady + NumReady - 1 - MembersStep) & QueueMask]);
                if (NumReady > ElementsStep) PrefetchArrayElements(Ready[(FirstReady + NumReady - 1 - ElementsStep) & QueueMask]);
            }
            if (NumReady > 0)
            {
                UObject* Object = Ready[FirstReady];
                FirstReady = (FirstReady + 1) & QueueMask;
                --NumReady;
                VisitMarked(Object, QueueReference);
            }
            else if (NumReferences > 0)
            {
                UObject** Oldest = References[FirstReference];
                FirstReference = (FirstReference + 1) & QueueMask;
                --NumReferences;
                MarkReference(*Oldest);
            }
            else break;
        }
    }

    // Everything unmarked goes, and so does anything inside something that goes. The outers of a
    // marked object are all marked unless one of them is destroyed, so the chain of outers needs
    // walking only when marking met such an object.
    std::vector<UObject*> Doomed;
    for (int32 i = 0; i < MaxIndex; ++i)
    {
        UObject* Object = Table.GetObjectAt(i);
        if (!Object) continue;
        bool bDoomed = Marks[i] != Epoch;
        if (bMarkedInsideDestroyed)
        {
            for (UObject* Outer = Object->GetOuter(); !bDoomed && Outer; Outer = Outer->GetOuter()) bDoomed = !IsMarked(Outer);
        }
        if (bDoomed)
        {
            Object->SetFlags(RF_Unreachable);
            Doomed.push_back(Object);
        }
    }
    Stats.NumReachable = NumMarked;

    // Null every reflected reference to what is about to be freed, in every object that stays.
    if (!Doomed.empty())
    {
        if (!bMarkedInsideDestroyed)
        {
            // Every marked object stays and every other object goes; each reference of a marked
            // object was seen while marking, and those to an object that goes were to a
            // destroyed one.
            for (UObject** Reference : ToDestroyed) *Reference = nullptr;
        }
        else
        {
            auto NullReference = [](UObject*& Reference) {
                if (Reference && Reference->HasAnyFlags(RF_Unreachable)) Reference = nullptr;
            };
            for (int32 i = 0; i < MaxIndex; ++i)
            {
                UObject* Object = Table.GetObjectAt(i);
                if (Object && !(Table.GetFlagsAt(i) & RF_Unreachable)) ForEachReference(Object, NullReference);
            }
        }
    }

    // Free: hooks first (every doomed object still exists while they run), then memory.
    for (UObject* Object : Doomed) Object->BeginDestroy();
    for (UObject* Object : Doomed)
    {
        Table.Free(Object);
        UClass* Class = Object->GetClass();
        for (UClass* C = Class; C && !C->IsNative(); C = C->GetSuperClass())
        {
            for (FProperty* Property : C->GetOwnProperties()) Property->DestroyValue(Property->ContainerPtrToValuePtr(Object));
        }
        Object->~UObject();
        ObjectAllocator::Free(Object);
    }
    Stats.NumFreed = static_cast<int32>(Doomed.size());
    return Stats;
}
