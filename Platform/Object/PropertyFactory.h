/*
 * Chooses a property class at compile time by testing the C++ type against a chain of cases. The
 * small traits recognise the wrapper templates and yield their inner type, which Create uses to
 * find a class or, for arrays, to call itself for the element. Create is given no offset; OffsetOf
 * works one out from a member pointer, in the bytes that ContainerPtrToValuePtr adds to a
 * container.
 */
#pragma once
// Makes the property that describes a member or parameter from its C++ type, so registration
// tables name members and never spell out their types.

#include "Platform/Object/Class.h"
#include "Platform/Object/CoreStructs.h"
#include "Platform/Object/Delegate.h"
#include "Platform/Object/Dispatch.h"
#include "Platform/Object/Enum.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"
#include "Platform/Object/ReflectedTypes.h"
#include "Platform/Object/ScriptStruct.h"
#include "Platform/Object/SubclassOf.h"
#include "Platform/Object/WeakObjectPtr.h"

#include <initializer_list>
#include <type_traits>

template <typename T>
struct TIsTArray : std::false_type
{};
// Matches the bare TArray<T> only; a const or reference form would fall to the false case, so
// Create strips those first.
template <typename T>
struct TIsTArray<TArray<T>> : std::true_type
{
    using Inner = T;
};
template <typename T>
struct TIsSubclassOf : std::false_type
{};
template <typename T>
struct TIsSubclassOf<TSubclassOf<T>> : std::true_type
{
    using Inner = T;
};
template <typename T>
struct TIsWeakObjectPtr : std::false_type
{};
template <typename T>
struct TIsWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type
{
    using Inner = T;
};

namespace PropertyFactory
{
// The lambdas capture nothing, so they convert to plain function pointers. Each casts its void*
// back to TArray<T>, so the table must only be used on arrays of exactly that T.
template <typename T>
FArrayProperty::FArrayOps MakeArrayOps()
{
    using ArrayType = TArray<T>;
    FArrayProperty::FArrayOps Ops;
    Ops.Num = [](const void* A) { return static_cast<const ArrayType*>(A)->Num(); };
    Ops.Resize = [](void* A, int32 N) { static_cast<ArrayType*>(A)->SetNum(N); };
    Ops.GetElement = [](void* A, int32 I) -> void* { return &(*static_cast<ArrayType*>(A))[I]; };
    // Placement new: the memory must not already hold a live array, whereas Copy below assigns and
    // needs a constructed destination.
    Ops.Construct = [](void* A) { new (A) ArrayType(); };
    Ops.Destruct = [](void* A) { static_cast<ArrayType*>(A)->~ArrayType(); };
    Ops.Copy = [](void* D, const void* S) { *static_cast<ArrayType*>(D) = *static_cast<const ArrayType*>(S); };
    return Ops;
}

// Makes the property that describes a member or parameter of C++ type T.
template <typename T>
FProperty* Create(FName Name)
{
    using V = std::remove_cvref_t<T>;
    // Tests use the stripped type, so a const FString& parameter gets an FStrProperty just as an
    // FString member does.
    if constexpr (std::is_same_v<V, int32>) return new FIntProperty(Name);
    else if constexpr (std::is_same_v<V, float>) return new FFloatProperty(Name);
    else if constexpr (std::is_same_v<V, bool>) return new FBoolProperty(Name);
    else if constexpr (std::is_same_v<V, FName>) return new FNameProperty(Name);
    else if constexpr (std::is_same_v<V, FString>) return new FStrProperty(Name);
    else if constexpr (std::is_same_v<V, FText>) return new FTextProperty(Name);
    else if constexpr (std::is_enum_v<V>)
    {
        static_assert(TEnumRegistry<V>::bRegistered, "enumeration is not reflected (DECLARE_REFLECTED_ENUM)");
        // FEnumProperty reads and writes its value as a uint8, so a wider enumeration would be
        // handled only in part.
        static_assert(sizeof(V) == 1, "reflected enumerations are stored in one byte");
        return new FEnumProperty(Name, TEnumRegistry<V>::Get(), GetTypeId<V>());
    }
    else if constexpr (std::is_pointer_v<V>)
    {
        using O = std::remove_pointer_t<V>;
        static_assert(std::is_base_of_v<UObject, O>, "object properties point to UObject classes");
        return new FObjectProperty(Name, O::StaticClass(), GetTypeId<V>());
    }
    else if constexpr (TIsSubclassOf<V>::value) return new FClassProperty(Name, TIsSubclassOf<V>::Inner::StaticClass(), GetTypeId<V>());
    else if constexpr (TIsWeakObjectPtr<V>::value) return new FWeakObjectProperty(Name, TIsWeakObjectPtr<V>::Inner::StaticClass(), GetTypeId<V>());
    else if constexpr (TIsTArray<V>::value)
    {
        using Inner = typename TIsTArray<V>::Inner;
        // The element property shares the array's name. Nesting recurses: TArray<TArray<float>>
        // gives two array properties around an FFloatProperty.
        return new FArrayProperty(Name, Create<Inner>(Name), MakeArrayOps<Inner>(), sizeof(V), alignof(V), GetTypeId<V>());
    }
    else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, V>)
    {
        return new FMulticastDelegateProperty(
            Name, V::GetSignature(), V::CppName, sizeof(V), alignof(V), GetTypeId<V>(), [](void* P) { new (P) V(); },
            [](void* P) { static_cast<V*>(P)->~V(); });
    }
    else
    {
        // Last case: whatever no earlier branch took must be a registered structure, or
        // compilation stops here.
        static_assert(TStructRegistry<V>::bRegistered, "type is not reflected: register the structure (DECLARE_REFLECTED_STRUCT)");
        return new FStructProperty(Name, TStructRegistry<V>::Get(), GetTypeId<V>());
    }
}

// Offset of a data member within its class, for a class whose UObject base is at its start.
template <typename C, typename T>
int32 OffsetOf(T C::*Member)
{
    alignas(C) static unsigned char Storage[sizeof(C)];
    const C* Object = reinterpret_cast<const C*>(Storage);
    return static_cast<int32>(reinterpret_cast<const unsigned char*>(&(Object->*Member)) - Storage);
}
} // namespace PropertyFactory
