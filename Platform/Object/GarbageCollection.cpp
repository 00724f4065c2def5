#include "Platform/Object/GarbageCollection.h"

#include "Platform/Object/Class.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Property.h"

#include <vector>

namespace
{
constexpr EObjectFlags GCMark = RF_ReachableMark;

class FMarker final : public FReferenceVisitor
{
public:
    std::vector<UObject*> Pending;
    int32 NumMarked = 0;

    void Mark(UObject* Object)
    {
        if (!Object || Object->HasAnyFlags(GCMark) || Object->IsPendingKill()) return;
        Object->SetFlags(GCMark);
        ++NumMarked;
        Pending.push_back(Object);
    }
    void Visit(UObject*& Reference) override { Mark(Reference); }
};

class FNuller final : public FReferenceVisitor
{
public:
    void Visit(UObject*& Reference) override
    {
        if (Reference && Reference->HasAnyFlags(RF_Unreachable)) Reference = nullptr;
    }
};

void VisitObjectReferences(UObject* Object, FReferenceVisitor& Visitor)
{
    for (FProperty* Property : Object->GetClass()->GetReferenceProperties())
    {
        Property->VisitReferences(Property->ContainerPtrToValuePtr(Object), Visitor);
    }
}
} // namespace

FGarbageCollectionStats FGarbageCollector::CollectGarbage()
{
    FObjectTable& Table = FObjectTable::Get();
    const int32 MaxIndex = Table.GetMaxIndex();
    FGarbageCollectionStats Stats;

    // Mark from the roots.
    FMarker Marker;
    for (int32 i = 0; i < MaxIndex; ++i)
    {
        UObject* Object = Table.GetObjectAt(i);
        if (Object && Object->HasAnyFlags(RF_RootSet | RF_ClassDefaultObject)) Marker.Mark(Object);
    }
    while (!Marker.Pending.empty())
    {
        UObject* Object = Marker.Pending.back();
        Marker.Pending.pop_back();
        // An object keeps the object it lives in alive.
        Marker.Mark(Object->GetOuter());
        VisitObjectReferences(Object, Marker);
    }

    // Everything unmarked goes, and so does anything inside something that goes.
    std::vector<UObject*> Doomed;
    for (int32 i = 0; i < MaxIndex; ++i)
    {
        UObject* Object = Table.GetObjectAt(i);
        if (!Object) continue;
        bool bDoomed = !Object->HasAnyFlags(GCMark);
        for (UObject* Outer = Object->GetOuter(); !bDoomed && Outer; Outer = Outer->GetOuter()) bDoomed = !Outer->HasAnyFlags(GCMark);
        if (bDoomed)
        {
            Object->SetFlags(RF_Unreachable);
            Doomed.push_back(Object);
        }
    }
    Stats.NumReachable = Marker.NumMarked;

    // Null every reflected reference to what is about to be freed.
    if (!Doomed.empty())
    {
        FNuller Nuller;
        for (int32 i = 0; i < MaxIndex; ++i)
        {
            UObject* Object = Table.GetObjectAt(i);
            if (Object && !Object->HasAnyFlags(RF_Unreachable)) VisitObjectReferences(Object, Nuller);
        }
    }
    for (int32 i = 0; i < MaxIndex; ++i)
    {
        if (UObject* Object = Table.GetObjectAt(i)) Object->ClearFlags(GCMark);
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
        ::operator delete(static_cast<void*>(Object), std::align_val_t(16));
    }
    Stats.NumFreed = static_cast<int32>(Doomed.size());
    return Stats;
}
