#include "Platform/Object/Class.h"

#include "Platform/Object/Dispatch.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"

// ---------------------------------------------------------------------------------------------
// UField, UStruct

FString UField::GetPathName() const
{
    return Package ? Package->GetName() + "." + GetName() : GetName();
}

UStruct::~UStruct()
{
    for (FProperty* Property : OwnProperties) delete Property;
}

bool UStruct::IsChildOf(const UStruct* Other) const
{
    for (const UStruct* S = this; S; S = S->SuperStruct)
    {
        if (S == Other) return true;
    }
    return false;
}

FProperty* UStruct::FindPropertyByName(FName PropertyName) const
{
    for (const UStruct* S = this; S; S = S->SuperStruct)
    {
        for (FProperty* Property : S->OwnProperties)
        {
            if (Property->GetFName() == PropertyName) return Property;
        }
    }
    return nullptr;
}

void UStruct::AddProperty(FProperty* Property)
{
    checkf(!FindPropertyByName(Property->GetFName()), "%s already has a property named %s", *GetName(), *Property->GetName());
    Property->Owner = this;
    OwnProperties.Add(Property);
    bLinked = false;
}

void UStruct::Link()
{
    bLinked = true;
    PropertyLink.Empty();
    RefLink.Empty();
    if (SuperStruct)
    {
        PropertyLink = SuperStruct->GetProperties();
        RefLink = SuperStruct->GetReferenceProperties();
        if (bLayoutOwnProperties)
        {
            PropertiesSize = SuperStruct->GetPropertiesSize();
            MinAlignment = SuperStruct->GetMinAlignment();
        }
    }
    if (bLayoutOwnProperties)
    {
        // Each property at the next offset aligned for it, in declaration order.
        int32 Offset = PropertiesSize;
        for (FProperty* Property : OwnProperties)
        {
            Offset = (Offset + Property->Alignment - 1) / Property->Alignment * Property->Alignment;
            Property->Offset = Offset;
            Offset += Property->ElementSize;
            MinAlignment = FMath::Max(MinAlignment, Property->Alignment);
        }
        PropertiesSize = (Offset + MinAlignment - 1) / MinAlignment * MinAlignment;
    }
    for (FProperty* Property : OwnProperties)
    {
        PropertyLink.Add(Property);
        if (Property->ContainsObjectReference()) RefLink.Add(Property);
    }
}

// ---------------------------------------------------------------------------------------------
// UEnum

FString UEnum::GetNameStringByValue(int64 Value) const
{
    for (const FEntry& Entry : Entries)
    {
        if (Entry.Value == Value) return Entry.ShortName;
    }
    return FString();
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
    for (const FEntry& Entry : Entries)
    {
        if (Entry.ShortName.Equals(InName, ESearchCase::CaseSensitive) || Entry.FullName.ToString().Equals(InName, ESearchCase::CaseSensitive))
        {
            return Entry.Value;
        }
    }
    return INDEX_NONE;
}

bool UEnum::IsValidEnumValue(int64 Value) const
{
    return Entries.ContainsByPredicate([Value](const FEntry& E) { return E.Value == Value; });
}

int64 UEnum::GetMaxEnumValue() const { return Entries.IsEmpty() ? 0 : Entries.Last().Value; }

// ---------------------------------------------------------------------------------------------
// UFunction

bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
    if (!Other || OwnProperties.Num() != Other->OwnProperties.Num()) return false;
    const EPropertyFlags PassingFlags = EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm | EPropertyFlags::ReturnParm;
    for (int32 i = 0; i < OwnProperties.Num(); ++i)
    {
        const FProperty* A = OwnProperties[i];
        const FProperty* B = Other->OwnProperties[i];
        if (!A->SameType(B) || (A->PropertyFlags & PassingFlags) != (B->PropertyFlags & PassingFlags)) return false;
    }
    return true;
}

FProperty* UFunction::FindParam(FName ParamName) const
{
    for (FProperty* Property : OwnProperties)
    {
        if (Property->GetFName() == ParamName) return Property;
    }
    return nullptr;
}

FString UFunction::GetQualifiedName() const
{
    if (OwnerClass) return OwnerClass->GetName() + "." + GetName();
    return GetPathName();
}

// ---------------------------------------------------------------------------------------------
// FFunctionLookup

void FFunctionLookup::Add(FName Name, UFunction* Function)
{
    if ((Count + 1) * 2 > Slots.size()) Rehash(Slots.empty() ? 16 : Slots.size() * 2);
    const uint32 Key = Name.GetComparisonIndex();
    for (size_t i = (Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
    {
        FSlot& S = Slots[i];
        if (S.Function == nullptr)
        {
            S.Key = Key;
            S.Function = Function;
            ++Count;
            return;
        }
        if (S.Key == Key)
        {
            S.Function = Function; // an override replaces what it overrides
            return;
        }
    }
}

void FFunctionLookup::Rehash(size_t NewSize)
{
    std::vector<FSlot> Old = std::move(Slots);
    Slots.assign(NewSize, FSlot{});
    Mask = NewSize - 1;
    Count = 0;
    for (const FSlot& S : Old)
    {
        if (!S.Function) continue;
        for (size_t i = (S.Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
        {
            if (!Slots[i].Function)
            {
                Slots[i] = S;
                ++Count;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// UClass

UClass* UClass::GetNativeClass() const
{
    const UClass* C = this;
    while (C && !C->IsNative()) C = C->GetSuperClass();
    return const_cast<UClass*>(C);
}

bool UClass::ImplementsInterface(const UClass* Interface) const
{
    for (const UClass* C = this; C; C = C->GetSuperClass())
    {
        for (const UClass* I : C->Interfaces)
        {
            if (I->IsChildOf(Interface)) return true;
        }
    }
    return false;
}

void UClass::AddFunction(UFunction* Function)
{
    Function->OwnerClass = this;
    OwnFunctions.Add(Function);
    bFunctionsLinked = false;
    Dispatch::FEventFunctionCache::Invalidate();
}

void UClass::LinkFunctions()
{
    bFunctionsLinked = true;
    Dispatch::FEventFunctionCache::Invalidate();
    Functions = FFunctionLookup();
    AllFunctions.Empty();
    if (UClass* Parent = GetSuperClass())
    {
        for (UFunction* F : Parent->GetAllFunctions())
        {
            AllFunctions.Add(F);
            Functions.Add(F->GetFName(), F);
        }
    }
    for (UFunction* F : OwnFunctions)
    {
        const int32 Existing = AllFunctions.IndexOfByPredicate([F](const UFunction* G) { return G->GetFName() == F->GetFName(); });
        if (Existing != INDEX_NONE) AllFunctions[Existing] = F;
        else AllFunctions.Add(F);
        Functions.Add(F->GetFName(), F);
    }
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
    if (!ClassDefaultObject && bCreateIfNeeded)
    {
        ClassDefaultObject = StaticConstructObject(this, Package, FName(FString("Default__") + GetName()), RF_ClassDefaultObject | RF_Public);
        ClassDefaultObject->AddToRoot();
    }
    return ClassDefaultObject;
}
