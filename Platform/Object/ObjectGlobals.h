#pragma once
// Making, finding and casting objects.

#include "Platform/Object/Class.h"
#include "Platform/Object/Object.h"

#include <type_traits>

class UPackage;

// What a constructor is building. NewObject sets one up for the duration of the constructor
// call; UObject's constructors take the object's identity from it.
class FObjectInitializer
{
public:
    FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;

    void* GetObjectMemory() const { return Memory; }
    UObject* GetObj() const { return static_cast<UObject*>(Memory); }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }

    // Makes a sub-object of the object being constructed.
    template <typename T>
    T* CreateDefaultSubobject(UObject* Owner, FName SubobjectName, bool bTransient = false) const
    {
        return Owner->CreateDefaultSubobject<T>(SubobjectName, bTransient);
    }

    // The initializer of the innermost construction in progress, or null.
    static FObjectInitializer* Get();

private:
    void* Memory;
    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    FObjectInitializer* Previous;
};

// Constructs an object of Class in Outer: zero-filled memory, the native constructor, script
// variables and script defaults (farthest script ancestor first), then PostInitProperties.
// Name None makes a unique name "<Class>_<n>". A name already used in Outer is a fatal error.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    checkf(Class && Class->IsChildOf(T::StaticClass()), "NewObject: class %s is not a %s", Class ? *Class->GetName() : "null",
           *T::StaticClass()->GetName());
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}
template <typename T>
T* NewObject(UObject* Outer = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, Name, Flags));
}

// The object named Name directly inside Outer if it is of Class (or a child), else null.
UObject* StaticFindObject(UClass* Class, UObject* Outer, FName Name);
template <typename T>
T* FindObject(UObject* Outer, FName Name)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name));
}

// Renames an object within its outer; false (and no change) when the name is taken.
bool RenameObject(UObject* Object, FName NewName);

// Cast to a class (by class relationship) or to a native interface (by the object's C++ type).
template <typename To, typename From>
To* Cast(From* Object)
{
    if (!Object) return nullptr;
    if constexpr (std::is_base_of_v<UObject, To>)
    {
        const UObject* AsObject = Object;
        // UObject::IsA, inlined: casts sit on hot paths.
        return AsObject->GetClass()->IsChildOf(To::StaticClass()) ? static_cast<To*>(const_cast<UObject*>(AsObject)) : nullptr;
    }
    else
    {
        return dynamic_cast<To*>(const_cast<std::remove_const_t<From>*>(Object));
    }
}
template <typename To, typename From>
const To* Cast(const From* Object)
{
    return Cast<To>(const_cast<From*>(Object));
}
template <typename To, typename From>
To* CastChecked(From* Object)
{
    To* Result = Cast<To>(Object);
    checkf(Result, "CastChecked to %s failed", To::StaticClass() ? *To::StaticClass()->GetName() : "?");
    return Result;
}

// Every object of Class (or a child) in the object table, in index order; destroyed ones excluded.
TArray<UObject*> GetObjectsOfClass(const UClass* Class);
