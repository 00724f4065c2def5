#include "Platform/Object/Struct.h"

#include "Platform/Object/Property.h"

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
    EventLink.Empty();
    if (SuperStruct)
    {
        PropertyLink = SuperStruct->GetProperties();
        RefLink = SuperStruct->GetReferenceProperties();
        EventLink = SuperStruct->GetEventProperties();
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
        if (dynamic_cast<FMulticastDelegateProperty*>(Property)) EventLink.Add(Property);
    }
}
