#pragma once
// TWeakObjectPtr: a reference that does not keep its object alive and reads as null once the
// object is destroyed or freed.

#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectTable.h"

#include <type_traits>

struct FWeakObjectPtr
{
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { *this = Object; }
    FWeakObjectPtr& operator=(const UObject* Object)
    {
        if (Object)
        {
            ObjectIndex = Object->GetUniqueID();
            ObjectSerialNumber = FObjectTable::Get().GetSerialNumber(ObjectIndex);
        }
        else
        {
            ObjectIndex = INDEX_NONE;
            ObjectSerialNumber = 0;
        }
        return *this;
    }
    // The object, or null when it was never set, is destroyed or has been freed.
    UObject* Get() const
    {
        UObject* Object = FObjectTable::Get().GetObject(ObjectIndex, ObjectSerialNumber);
        return Object && !Object->IsPendingKill() ? Object : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    // True when it was set to an object that has since gone.
    bool IsStale() const { return ObjectIndex != INDEX_NONE && Get() == nullptr; }
    void Reset() { *this = nullptr; }
    bool operator==(const FWeakObjectPtr& O) const { return ObjectIndex == O.ObjectIndex && ObjectSerialNumber == O.ObjectSerialNumber; }

    int32 ObjectIndex = INDEX_NONE;
    int32 ObjectSerialNumber = 0;
};

template <typename T>
class TWeakObjectPtr : public FWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(const T* Object) : FWeakObjectPtr(Object ? ToObject(Object) : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : FWeakObjectPtr(Other)
    {}
    TWeakObjectPtr& operator=(const T* Object)
    {
        FWeakObjectPtr::operator=(Object ? ToObject(Object) : nullptr);
        return *this;
    }
    T* Get() const { return static_cast<T*>(FWeakObjectPtr::Get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TWeakObjectPtr& O) const { return FWeakObjectPtr::operator==(O); }
    bool operator==(const T* Object) const { return Get() == Object; }

private:
    static const UObject* ToObject(const T* Object) { return static_cast<const UObject*>(Object); }
};
