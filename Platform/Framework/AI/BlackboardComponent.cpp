/*
 * Keeps an AI's values in an array parallel to the key list of its blackboard asset. The typed
 * getters and setters go through FindValue, which turns a name into an index and requires the key
 * to be of the asked kind; a null answer becomes a default on reading and no action on writing.
 * InitializeBlackboard has to run first, since without an asset no lookup succeeds. ClearValue
 * works by index alone, because it serves keys of any kind.
 */
#include "Platform/Framework/AI/BlackboardComponent.h"

IMPLEMENT_CLASS(UBlackboardComponent, TEXT("/Script/AIModule"))

bool UBlackboardComponent::InitializeBlackboard(UBlackboardData& Asset)
{
    BlackboardAsset = &Asset;
    // Emptying before sizing is what clears the values: SetNum alone would keep elements already
    // there, and they would show up under the new asset's keys.
    Values.Empty();
    // The size is fixed here: an asset with 3 keys gives indices 0 to 2, and a fourth key added
    // later fails FindValue's index check until the blackboard is initialized again.
    Values.SetNum(Asset.GetNumKeys());
    return true;
}

const UBlackboardComponent::FValue* UBlackboardComponent::FindValue(FName KeyName, EBlackboardKeyType Kind) const
{
    if (!BlackboardAsset) return nullptr;
    const int32 Index = BlackboardAsset->GetKeyIndex(KeyName);
    // An unknown name gives INDEX_NONE, for which GetKey returns null, so the check below covers
    // it too.
    const FBlackboardEntry* Key = BlackboardAsset->GetKey(Index);
    // A key added to the asset after this blackboard was made has no value here yet.
    if (!Key || Key->KeyType != Kind || !Values.IsValidIndex(Index)) return nullptr;
    return &Values[Index];
}

UBlackboardComponent::FValue* UBlackboardComponent::FindValue(FName KeyName, EBlackboardKeyType Kind)
{
    // The cast to const selects the other overload; without it this function would call itself.
    // Casting the constness away again is valid because this component is not const here.
    return const_cast<FValue*>(static_cast<const UBlackboardComponent*>(this)->FindValue(KeyName, Kind));
}

UObject* UBlackboardComponent::GetValueAsObject(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Object);
    // Null has several causes the caller cannot tell apart: no such key, a key of another kind,
    // nothing set, or an object since destroyed.
    return V ? V->Object.Get() : nullptr;
}

bool UBlackboardComponent::GetValueAsBool(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Bool);
    // False likewise stands for a missing key as well as for a stored false.
    return V && V->Bool;
}

FVector UBlackboardComponent::GetValueAsVector(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Vector);
    return V ? V->Vector : FVector::ZeroVector;
}

float UBlackboardComponent::GetValueAsFloat(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Float);
    // Kinds are not converted: an Int key holding 5 reads as 0 here, not as 5.
    return V ? V->Float : 0.f;
}

int32 UBlackboardComponent::GetValueAsInt(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Int);
    return V ? V->Int : 0;
}

FName UBlackboardComponent::GetValueAsName(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Name);
    return V ? V->Name : NAME_None;
}

bool UBlackboardComponent::IsVectorValueSet(const FName& KeyName) const
{
    const FValue* V = FindValue(KeyName, EBlackboardKeyType::Vector);
    // The separate flag is needed because the zero vector is a legitimate value: after setting (0,
    // 0, 0) this is true, while GetValueAsVector returns the same as for a cleared key.
    return V && V->bVectorSet;
}

void UBlackboardComponent::SetValueAsObject(const FName& KeyName, UObject* ObjectValue)
{
    // Passing null is a valid write and leaves the key reading as empty.
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Object)) V->Object = ObjectValue;
}

void UBlackboardComponent::SetValueAsBool(const FName& KeyName, bool BoolValue)
{
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Bool)) V->Bool = BoolValue;
}

void UBlackboardComponent::SetValueAsVector(const FName& KeyName, FVector VectorValue)
{
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Vector))
    {
        V->Vector = VectorValue;
        // Must accompany each write of Vector, or IsVectorValueSet would report the key as empty.
        V->bVectorSet = true;
    }
}

void UBlackboardComponent::SetValueAsFloat(const FName& KeyName, float FloatValue)
{
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Float)) V->Float = FloatValue;
}

void UBlackboardComponent::SetValueAsInt(const FName& KeyName, int32 IntValue)
{
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Int)) V->Int = IntValue;
}

void UBlackboardComponent::SetValueAsName(const FName& KeyName, FName NameValue)
{
    if (FValue* V = FindValue(KeyName, EBlackboardKeyType::Name)) V->Name = NameValue;
}

void UBlackboardComponent::ClearValue(const FName& KeyName)
{
    if (!BlackboardAsset) return;
    const int32 Index = BlackboardAsset->GetKeyIndex(KeyName);
    // Replacing the whole FValue resets bVectorSet together with the vector. An unknown name gives
    // INDEX_NONE, which the index check rejects.
    if (Values.IsValidIndex(Index)) Values[Index] = FValue();
}

void UBlackboardComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace FuncSpec;
    // Read-only for scripts: pointing to another asset without InitializeBlackboard would leave
    // Values sized and ordered for the old one.
    R.Property("BlackboardAsset", &UBlackboardComponent::BlackboardAsset, PropSpec::BlueprintReadOnly);
    R.Function("GetValueAsObject", &UBlackboardComponent::GetValueAsObject, {"KeyName"}, BlueprintPure);
    R.Function("GetValueAsBool", &UBlackboardComponent::GetValueAsBool, {"KeyName"}, BlueprintPure);
    R.Function("GetValueAsVector", &UBlackboardComponent::GetValueAsVector, {"KeyName"}, BlueprintPure);
    R.Function("GetValueAsFloat", &UBlackboardComponent::GetValueAsFloat, {"KeyName"}, BlueprintPure);
    R.Function("GetValueAsInt", &UBlackboardComponent::GetValueAsInt, {"KeyName"}, BlueprintPure);
    R.Function("GetValueAsName", &UBlackboardComponent::GetValueAsName, {"KeyName"}, BlueprintPure);
    R.Function("IsVectorValueSet", &UBlackboardComponent::IsVectorValueSet, {"KeyName"}, BlueprintPure);
    // The listed names follow the order of the C++ parameters, so a changed signature needs its
    // list changed as well.
    R.Function("SetValueAsObject", &UBlackboardComponent::SetValueAsObject, {"KeyName", "ObjectValue"}, BlueprintCallable);
    R.Function("SetValueAsBool", &UBlackboardComponent::SetValueAsBool, {"KeyName", "BoolValue"}, BlueprintCallable);
    R.Function("SetValueAsVector", &UBlackboardComponent::SetValueAsVector, {"KeyName", "VectorValue"}, BlueprintCallable);
    R.Function("SetValueAsFloat", &UBlackboardComponent::SetValueAsFloat, {"KeyName", "FloatValue"}, BlueprintCallable);
    R.Function("SetValueAsInt", &UBlackboardComponent::SetValueAsInt, {"KeyName", "IntValue"}, BlueprintCallable);
    R.Function("SetValueAsName", &UBlackboardComponent::SetValueAsName, {"KeyName", "NameValue"}, BlueprintCallable);
    R.Function("ClearValue", &UBlackboardComponent::ClearValue, {"KeyName"}, BlueprintCallable);
}
