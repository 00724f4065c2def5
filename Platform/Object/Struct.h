#pragma once
// UStruct: a type with an ordered list of properties.

#include "Platform/Object/Field.h"
#include "Platform/Object/JsonFwd.h"

class FProperty;

// A type with an ordered list of properties: the base of script structs, functions and classes.
class UStruct : public UField
{
public:
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* Other) const;

    // Own properties in declaration order.
    const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
    // Every property, inherited first, in the order scripts see them.
    const TArray<FProperty*>& GetProperties() const
    {
        EnsureLinked();
        return PropertyLink;
    }
    // The properties that can hold object references (for the garbage collector).
    const TArray<FProperty*>& GetReferenceProperties() const
    {
        EnsureLinked();
        return RefLink;
    }
    // Where a value of this type holds object references, flattened through embedded structures,
    // for the garbage collector: made once from GetReferenceProperties and made again after any
    // type gains a property.
    struct FReferenceSlot
    {
        enum class EKind : uint8
        {
            Pointer,      // a raw object pointer at Offset
            PointerArray, // a TArray of raw object pointers at Offset; Property is the array property
            Property,     // anything else: Property->VisitReferences on the value at Offset
        };
        EKind Kind;
        int32 Offset;
        const FProperty* Property;
    };
    const TArray<FReferenceSlot>& GetReferenceSlots() const
    {
        if (ReferenceSlotsGeneration != PropertyGeneration) [[unlikely]]
            const_cast<UStruct*>(this)->BuildReferenceSlots();
        return ReferenceSlots;
    }
    // The event (multicast delegate) properties, inherited first, for construction to give them their owner.
    const TArray<FProperty*>& GetEventProperties() const
    {
        EnsureLinked();
        return EventLink;
    }
    // Own or inherited property of that name, or null.
    FProperty* FindPropertyByName(FName PropertyName) const;

    // Appends an own property (owned by this struct from then on). Offsets are set by the caller
    // for native members and laid out by linking for functions and script variables.
    void AddProperty(FProperty* Property);
    // Property chains are computed on first use, once the whole type (and its parent) is built.
    void EnsureLinked() const
    {
        if (!bLinked) [[unlikely]]
            const_cast<UStruct*>(this)->Link();
    }

    int32 GetPropertiesSize() const
    {
        EnsureLinked();
        return PropertiesSize;
    }
    int32 GetMinAlignment() const
    {
        EnsureLinked();
        return MinAlignment;
    }

    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;
    // Set for functions and script classes: offsets of own properties are laid out by linking.
    bool bLayoutOwnProperties = false;

protected:
    void Link();
    bool bLinked = false;
    TArray<FProperty*> OwnProperties;
    TArray<FProperty*> PropertyLink;
    TArray<FProperty*> RefLink;
    TArray<FProperty*> EventLink;

private:
    void BuildReferenceSlots();
    void AppendReferenceSlots(const UStruct* Struct, int32 BaseOffset);
    TArray<FReferenceSlot> ReferenceSlots;
    // ReferenceSlots is current while this equals PropertyGeneration, which counts the properties
    // ever added to any type (0: never built).
    uint64 ReferenceSlotsGeneration = 0;
    static inline uint64 PropertyGeneration = 1;
};
