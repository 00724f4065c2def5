#pragma once
// TSubclassOf<T>: a class reference that only holds T's class or a child of it.

#include "Platform/Object/Class.h"

template <typename T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    // A class that is not T or a child of T is stored as null.
    TSubclassOf(UClass* InClass) : Class(InClass && InClass->IsChildOf(T::StaticClass()) ? InClass : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
    {}

    UClass* Get() const { return Class; }
    UClass* operator*() const { return Class; }
    UClass* operator->() const { return Class; }
    operator UClass*() const { return Class; }
    T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }
    bool operator==(const TSubclassOf& O) const { return Class == O.Class; }

private:
    UClass* Class = nullptr;
};
