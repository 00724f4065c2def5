#pragma once
// Which C++ structures and enumerations are reflected, and their type objects: StaticStruct<T>()
// and StaticEnum<E>() build them on first use. A header declares a type reflected right after
// it (DECLARE_REFLECTED_STRUCT, DECLARE_REFLECTED_ENUM); its source registers it
// (IMPLEMENT_STRUCT, IMPLEMENT_ENUM in ClassRegistry.h).

class UScriptStruct;
class UEnum;

template <typename T>
struct TStructRegistry
{
    static constexpr bool bRegistered = false;
};
template <typename T>
struct TEnumRegistry
{
    static constexpr bool bRegistered = false;
};

template <typename T>
UScriptStruct* StaticStruct()
{
    return TStructRegistry<T>::Get();
}
template <typename T>
UEnum* StaticEnum()
{
    return TEnumRegistry<T>::Get();
}

// In a header, after the structure: makes it usable as a property and parameter type.
#define DECLARE_REFLECTED_STRUCT(T)               \
    template <>                                   \
    struct TStructRegistry<T>                     \
    {                                             \
        static constexpr bool bRegistered = true; \
        static UScriptStruct* Get();              \
    };
#define DECLARE_REFLECTED_ENUM(E)                 \
    template <>                                   \
    struct TEnumRegistry<E>                       \
    {                                             \
        static constexpr bool bRegistered = true; \
        static UEnum* Get();                      \
    };
