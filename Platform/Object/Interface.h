#pragma once
// UInterface: the reflected half of a native interface. A native interface is a pair: a class
// UFoo derived from UInterface, which gives the interface a name in the reflection ("Foo"), and a
// plain C++ class IFoo with the virtual functions. A class implements the interface by deriving
// from IFoo (after its UObject base) and recording UFoo in its registration with R.Interface; then
// UClass::ImplementsInterface(UFoo::StaticClass()) is true and Cast<IFoo>(Object) finds the C++
// half. Interface classes are abstract: no object of them is ever made.

#include "Platform/Object/Object.h"

class UInterface : public UObject
{
    DECLARE_CLASS(UInterface, UObject)

public:
    UInterface() = default;
};

// The class flags every interface class is registered with.
inline constexpr EClassFlags CLASS_InterfaceFlags = EClassFlags::Interface | EClassFlags::Abstract;
