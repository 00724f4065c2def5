/*
 * Compares and names reflected functions through their property list, which holds the result as
 * well as the parameters.
 */
#include "Platform/Object/Function.h"

#include "Platform/Object/Class.h"
#include "Platform/Object/Property.h"

bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
    if (!Other || OwnProperties.Num() != Other->OwnProperties.Num()) return false;
    // The result is one of the properties, so void(float) and float() both count one; only the
    // ReturnParm flag tells them apart. Parameter names and ConstParm are not compared.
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
