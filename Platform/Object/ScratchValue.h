#pragma once
// A value of a property's type in its own properly aligned storage, built and destroyed through
// the property (so strings and arrays are constructed, not zeroed memory). Reading outside data
// into one first keeps the real value whole when the read fails half-way, and lets a reader check
// a value without an object to hold it.

#include "Platform/Object/Property.h"

#include <new>

class FScratchValue
{
public:
    explicit FScratchValue(const FProperty& InProperty) : Property(InProperty)
    {
        Memory = ::operator new(static_cast<size_t>(Property.ElementSize), std::align_val_t(static_cast<size_t>(Property.Alignment)));
        Property.InitializeValue(Memory);
    }
    ~FScratchValue()
    {
        Property.DestroyValue(Memory);
        ::operator delete(Memory, std::align_val_t(static_cast<size_t>(Property.Alignment)));
    }
    FScratchValue(const FScratchValue&) = delete;
    FScratchValue& operator=(const FScratchValue&) = delete;
    void* Get() const { return Memory; }

private:
    const FProperty& Property;
    void* Memory;
};
