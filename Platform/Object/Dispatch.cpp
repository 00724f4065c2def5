/*
 * Does the run-time side of calls by reflection, where parameters are known only through their
 * properties. The header's typed helpers find an event through the cache, have its signature or
 * block layout checked here, and then run it on a raw block. A script body can pass that same
 * block on to its parent, and FParamBlock builds one on the heap.
 */
#include "Platform/Object/Dispatch.h"

#include "Platform/Object/Registration.h"

#include <nlohmann/json.hpp>

void Dispatch::TraceCall(const UObject* Object, FName Name, const UFunction* Signature, const void* Parms)
{
    FTraceEvent Record;
    Record.ObjectName = Object ? Object->GetTraceName() : FString("null");
    Record.EventName = Name;
    for (const FProperty* Param : Signature->GetParams())
    {
        if (Param->HasAnyPropertyFlags(EPropertyFlags::ReturnParm)) continue;
        FJson Value;
        Param->ExportJson(Param->ContainerPtrToValuePtr(Parms), Value, EObjectExport::TraceName);
        // The replace handler substitutes invalid UTF-8; with the default handler, dump would
        // throw on such a string.
        Record.Arguments.Add(FString(Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    }
    FTrace::Write(Record);
}

void FScriptFrame::CallParent() const
{
    const UFunction* Parent = Function->SuperFunction;
    if (!Parent) return;
    if (Parent->ScriptBody)
    {
        FScriptFrame ParentFrame{Self, Parent, Parms};
        Parent->ScriptBody(ParentFrame);
    }
    else if (Parent->Invoker)
    {
        // Parent is passed, not Function, because an invoker copies its method pointer from the
        // NativeStorage of the function it receives.
        Parent->Invoker(Parent, Self, Parms);
    }
}

void Dispatch::CheckSignature(const UFunction* F, const void* const* ParamTypeIds, int32 NumParams, const void* ReturnTypeId, const char* Context)
{
    const bool bCountMatches = F->NumParms == NumParams && (F->ReturnProperty != nullptr) == (ReturnTypeId != nullptr);
    bool bTypesMatch = bCountMatches;
    // Runs only once the counts match, which keeps the index within both lists.
    for (int32 i = 0; bTypesMatch && i < NumParams; ++i) bTypesMatch = F->GetParams()[i]->TypeId == ParamTypeIds[i];
    if (bTypesMatch && ReturnTypeId) bTypesMatch = F->ReturnProperty->TypeId == ReturnTypeId;
    checkf(bTypesMatch, "%s: the C++ signature used does not match the reflected parameters of %s", Context, *F->GetQualifiedName());
}

void Dispatch::CheckBlockLayout(const UFunction* F, const int32* ParamOffsets, int32 NumParams, int32 ResultOffset, int32 Size)
{
    // For float(uint8, float) the offsets are 0 and 4, the result is at 8 and the size is 12.
    // Without a result both sides hold -1.
    bool bMatches = F->NumParms == NumParams && F->ReturnValueOffset == ResultOffset && F->GetParmsSize() == Size;
    for (int32 i = 0; bMatches && i < NumParams; ++i) bMatches = F->ParamOffsets[i] == ParamOffsets[i];
    checkf(bMatches, "the parameter block of %s (%d bytes) is not laid out as its C++ signature (%d bytes) lays it out", *F->GetQualifiedName(),
           F->GetParmsSize(), Size);
}

Dispatch::FEventFunctionCache::FEntry Dispatch::FEventFunctionCache::Entries[Dispatch::FEventFunctionCache::NumEntries];

void Dispatch::FEventFunctionCache::Invalidate()
{
    for (FEntry& Entry : Entries) Entry = FEntry{};
}

UFunction* Dispatch::FEventFunctionCache::FindAndKeep(const UClass* Class, FName Name)
{
    const uint32 Key = Name.GetComparisonIndex();
    UFunction* Function = Class->FindFunctionByName(Name);
    // The mask needs NumEntries to be a power of two: with 1024 entries, keys 5 and 1029 share
    // entry 5 and replace each other. A failed lookup is not kept, so it searches the class again
    // next time.
    if (Function) Entries[Key & (NumEntries - 1)] = FEntry{Class, Function, Key};
    return Function;
}

void Dispatch::EventNotFound(const UObject* Object, FName EventName)
{
    FDebug::AssertFailed("Function", __FILE__, __LINE__, "Failed to find function %s in %s (class %s)", *EventName.ToString(), *Object->GetName(),
                         *Object->GetClass()->GetName());
}

FParamBlock::FParamBlock(const UFunction* InFunction) : Function(InFunction)
{
    // At least one byte, so a function without parameters still gets a block.
    const size_t Size = static_cast<size_t>(FMath::Max(Function->GetParmsSize(), 1));
    Data = static_cast<uint8*>(::operator new(Size, std::align_val_t(16)));
    std::memset(Data, 0, Size);
    for (FProperty* P : Function->GetParams()) P->InitializeValue(P->ContainerPtrToValuePtr(Data));
}

FParamBlock::~FParamBlock()
{
    for (FProperty* P : Function->GetParams()) P->DestroyValue(P->ContainerPtrToValuePtr(Data));
    ::operator delete(Data, std::align_val_t(16));
}

FProperty* FParamBlock::FindParam(FName Name) const { return Function->FindParam(Name); }
