/*
 * Holds a type's properties, searches them through the parent chain and computes their memory
 * layout. AddProperty marks the type unlinked; Link then assigns offsets where the type asks for
 * it and rebuilds the property, reference and event lists, the parent's entries first.
 * BuildReferenceSlots turns the reference list into flat offsets from the start of an object.
 */
#include "Platform/Object/Struct.h"

#include "Platform/Object/Property.h"
#include "Platform/Object/ScriptStruct.h"

#include <typeinfo>

UStruct::~UStruct()
{
    for (FProperty* Property : OwnProperties) delete Property;
}

bool UStruct::IsChildOf(const UStruct* Other) const
{
    // A type counts as a child of itself, and a null Other gives false.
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
    // The check covers the parents too, so a property cannot hide an inherited one.
    checkf(!FindPropertyByName(Property->GetFName()), "%s already has a property named %s", *GetName(), *Property->GetName());
    Property->Owner = this;
    OwnProperties.Add(Property);
    bLinked = false;
    ++PropertyGeneration;
}

void UStruct::BuildReferenceSlots()
{
    ReferenceSlots.Empty();
    AppendReferenceSlots(this, 0);
    ReferenceSlotsGeneration = PropertyGeneration;
}

void UStruct::AppendReferenceSlots(const UStruct* Struct, int32 BaseOffset)
{
    // Only the exact property types whose visiting is known are flattened; any other (a type
    // derived from them included) keeps its own VisitReferences.
    for (const FProperty* Property : Struct->GetReferenceProperties())
    {
        // Offsets of nested structures add up: a structure at 32 with an object property at its
        // own offset 8 gives a slot at 40.
        const int32 Offset = BaseOffset + Property->Offset;
        const std::type_info& Type = typeid(*Property);
        if (Type == typeid(FObjectProperty))
        {
            ReferenceSlots.Add({FReferenceSlot::EKind::Pointer, Offset, Property});
        }
        else if (Type == typeid(FArrayProperty) && typeid(*static_cast<const FArrayProperty*>(Property)->Inner) == typeid(FObjectProperty))
        {
            ReferenceSlots.Add({FReferenceSlot::EKind::PointerArray, Offset, Property});
        }
        else if (Type == typeid(FStructProperty))
        {
            AppendReferenceSlots(static_cast<const FStructProperty*>(Property)->Struct, Offset);
        }
        else
        {
            ReferenceSlots.Add({FReferenceSlot::EKind::Property, Offset, Property});
        }
    }
}

void UStruct::Link()
{
    bLinked = true;
    PropertyLink.Empty();
    RefLink.Empty();
    EventLink.Empty();
    if (SuperStruct)
    {
        PropertyLink = SuperStruct->GetProperties();
        RefLink = SuperStruct->GetReferenceProperties();
        EventLink = SuperStruct->GetEventProperties();
        if (bLayoutOwnProperties)
        {
            // Starting again from the parent's size keeps a relink from stacking the properties on
            // top of the earlier layout.
            PropertiesSize = SuperStruct->GetPropertiesSize();
            MinAlignment = SuperStruct->GetMinAlignment();
        }
    }
    // Without this flag the offsets and size already set stay as they are.
    if (bLayoutOwnProperties)
    {
        // Each property at the next offset aligned for it, in declaration order.
        int32 Offset = PropertiesSize;
        for (FProperty* Property : OwnProperties)
        {
            // Rounds up to the alignment: from 20, a property of size and alignment 8 goes to 27 /
            // 8 * 8 = 24 and ends at 32.
            Offset = (Offset + Property->Alignment - 1) / Property->Alignment * Property->Alignment;
            Property->Offset = Offset;
            Offset += Property->ElementSize;
            MinAlignment = FMath::Max(MinAlignment, Property->Alignment);
        }
        // The size is rounded to the strictest alignment, so 33 bytes with alignment 8 become 40.
        PropertiesSize = (Offset + MinAlignment - 1) / MinAlignment * MinAlignment;
    }
    for (FProperty* Property : OwnProperties)
    {
        PropertyLink.Add(Property);
        if (Property->ContainsObjectReference()) RefLink.Add(Property);
        if (dynamic_cast<FMulticastDelegateProperty*>(Property)) EventLink.Add(Property);
    }
}
