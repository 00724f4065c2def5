#pragma once
// UClass: a reflected class, with its function table. Native classes are made by their
// registration; script classes by FScriptClassBuilder at run time. Like every type object of
// the reflection (Field.h, Struct.h, ScriptStruct.h, Enum.h, Function.h), a class lives for the
// whole process and is not garbage collected.

#include "Platform/Object/Function.h"
#include "Platform/Object/ObjectMacros.h"

#include <vector>

class UObject;
class UPackage;
class FObjectInitializer;

// A fast map from a name to a function: open addressing on the name's comparison index.
class FFunctionLookup
{
public:
    void Add(FName Name, UFunction* Function);
    UFunction* Find(FName Name) const
    {
        if (Slots.empty()) return nullptr;
        const uint32 Key = Name.GetComparisonIndex();
        for (size_t i = (Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
        {
            const FSlot& S = Slots[i];
            if (S.Function == nullptr) return nullptr;
            if (S.Key == Key) return S.Function;
        }
    }

private:
    struct FSlot
    {
        uint32 Key = 0;
        UFunction* Function = nullptr;
    };
    void Rehash(size_t NewSize);
    std::vector<FSlot> Slots;
    size_t Mask = 0;
    size_t Count = 0;
};

using FClassConstructor = void (*)(const FObjectInitializer& Initializer);

// A reflected class. Native classes are made by their registration; script classes by
// FScriptClassBuilder at run time.
class UClass : public UStruct
{
public:
    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool IsChildOf(const UClass* Base) const { return Base && Base->Depth <= Depth && Ancestors[Base->Depth] == Base; }
    template <typename T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }
    bool HasAnyClassFlags(EClassFlags Flags) const { return EnumHasAnyFlags(ClassFlags, Flags); }
    bool IsNative() const { return !HasAnyClassFlags(EClassFlags::Script); }
    // The nearest native class at or above this one.
    UClass* GetNativeClass() const;
    bool ImplementsInterface(const UClass* Interface) const;

    // Own functions in declaration order (script classes: the functions and overrides they add).
    const TArray<UFunction*>& GetOwnFunctions() const { return OwnFunctions; }
    // The function of that name visible on this class (own, an override, or inherited), or null.
    UFunction* FindFunctionByName(FName FunctionName) const
    {
        if (!bFunctionsLinked) [[unlikely]]
            const_cast<UClass*>(this)->LinkFunctions();
        return Functions.Find(FunctionName);
    }
    // Every function visible on this class, inherited first.
    const TArray<UFunction*>& GetAllFunctions() const
    {
        if (!bFunctionsLinked) [[unlikely]]
            const_cast<UClass*>(this)->LinkFunctions();
        return AllFunctions;
    }
    void AddFunction(UFunction* Function);

    // The class default object, made on first request; rooted for the whole process.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true);
    template <typename T>
    T* GetDefaultObject()
    {
        return static_cast<T*>(GetDefaultObject());
    }

    // The C++ spelling ("ACharacter"); for script classes, their name.
    FString CppName;
    EClassFlags ClassFlags = EClassFlags::None;
    FName ClassConfigName;
    UClass* ClassWithin = nullptr;
    TArray<UClass*> Interfaces;
    FClassConstructor ClassConstructor = nullptr;
    // The native size and alignment (script classes add their variables after it).
    int32 NativeSize = 0;

    // Script classes: what runs after the native constructor, in order, for this class only.
    // Each step gets the object under construction.
    TArray<std::function<void(UObject*)>> ScriptConstructionSteps;

private:
    friend class FClassRegistry;
    void LinkFunctions();
    TArray<UFunction*> OwnFunctions;
    TArray<UFunction*> AllFunctions;
    FFunctionLookup Functions;
    bool bFunctionsLinked = false;
    TArray<const UClass*> Ancestors; // root first, this last
    int32 Depth = 0;
    UObject* ClassDefaultObject = nullptr;
};
