#pragma once
// UBlackboardComponent: an AI's memory, one value per key of its blackboard asset, read and
// written by key name. A name the asset does not have, or a value of another kind than the key's,
// is ignored without a word (the AI's scripts ask freely); such reads give zero, false, null or
// None. Object values are held weakly: a destroyed object reads as null.

#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Components/ActorComponent.h"

class UBlackboardComponent : public UActorComponent
{
    DECLARE_CLASS(UBlackboardComponent, UActorComponent)

public:
    UBlackboardComponent() = default;

    // Uses Asset's keys from now on, every value cleared. Always true.
    bool InitializeBlackboard(UBlackboardData& Asset);
    UBlackboardData* GetBlackboardAsset() const { return BlackboardAsset; }
    bool HasValidAsset() const { return BlackboardAsset != nullptr; }

    UObject* GetValueAsObject(const FName& KeyName) const;
    bool GetValueAsBool(const FName& KeyName) const;
    // ZeroVector for a key never set or cleared (see IsVectorValueSet).
    FVector GetValueAsVector(const FName& KeyName) const;
    float GetValueAsFloat(const FName& KeyName) const;
    int32 GetValueAsInt(const FName& KeyName) const;
    FName GetValueAsName(const FName& KeyName) const;
    // True when the vector key holds a value set since it was last cleared.
    bool IsVectorValueSet(const FName& KeyName) const;

    void SetValueAsObject(const FName& KeyName, UObject* ObjectValue);
    void SetValueAsBool(const FName& KeyName, bool BoolValue);
    void SetValueAsVector(const FName& KeyName, FVector VectorValue);
    void SetValueAsFloat(const FName& KeyName, float FloatValue);
    void SetValueAsInt(const FName& KeyName, int32 IntValue);
    void SetValueAsName(const FName& KeyName, FName NameValue);
    // Sets the key back to its empty value, whatever its kind.
    void ClearValue(const FName& KeyName);

    UBlackboardData* BlackboardAsset = nullptr;

private:
    // One key's value; only the member of the key's kind is used.
    struct FValue
    {
        FWeakObjectPtr Object;
        FVector Vector;
        FName Name;
        float Float = 0.f;
        int32 Int = 0;
        bool Bool = false;
        bool bVectorSet = false;
    };
    // The value of the key KeyName when that key holds Kind, else null.
    FValue* FindValue(FName KeyName, EBlackboardKeyType Kind);
    const FValue* FindValue(FName KeyName, EBlackboardKeyType Kind) const;

    TArray<FValue> Values;
};
