/*
 * Turns C++ member and function pointers into the property and function objects of a class or
 * structure. The template parameters deduced from a pointer select the property type or the
 * invoker, and the specifiers become flags. The function variants differ in flags, kind and
 * invoker and meet in NativeImpl, except for ScriptEvent, which has no native code to store.
 */
#pragma once
// The tables a class (FClassRegistrar) and a structure (TStructRegistrar) fill in their
// registration: properties with specifiers, functions with parameter names and kinds, events.

#include "Platform/Object/FunctionSignature.h"

// The table a class fills in RegisterReflection. Members appear in the order they are added.
class FClassRegistrar
{
public:
    explicit FClassRegistrar(UClass* InClass) : Class(InClass) {}
    UClass* GetClass() const { return Class; }

    // A reflected data member.
    template <typename C, typename T>
    FProperty* Property(FName Name, T C::*Member, EPropertyFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        // T comes from the member pointer, so the property's type follows the declaration and
        // cannot disagree with it.
        FProperty* P = PropertyFactory::Create<T>(Name);
        P->Offset = PropertyFactory::OffsetOf(Member);
        P->PropertyFlags = Specifiers;
        // Has to follow the assignment of PropertyFlags, which would erase any flag set before it.
        Registration::MarkInstancedReference(P);
        P->Access = Access;
        Class->AddProperty(P);
        return P;
    }

    // A plain native function (Native | Final).
    template <typename C, typename R, typename... A>
    UFunction* Function(FName Name, R (C::*Method)(A...), FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        // The invoker is instantiated with the same C, R and A as the pointer, because
        // NativeStorage holds plain bytes and the invoker is what knows their type again.
        return Native(Name, Method, &Dispatch::InvokeMember<C, R, A...>, Params, Specifiers | EFunctionFlags::Final, Access, EFunctionKind::Native);
    }
    template <typename C, typename R, typename... A>
    UFunction* Function(FName Name, R (C::*Method)(A...) const, FParamNames Params, EFunctionFlags Specifiers,
                        EMemberAccess Access = EMemberAccess::Public)
    {
        // A const method has a different pointer type, so it needs its own invoker as well as the
        // Const flag.
        return Native(Name, Method, &Dispatch::InvokeConstMember<C, R, A...>, Params, Specifiers | EFunctionFlags::Final | EFunctionFlags::Const,
                      Access, EFunctionKind::Native);
    }
    // A virtual native function: not Final, so a native subclass's override runs.
    template <typename C, typename R, typename... A>
    UFunction* VirtualFunction(FName Name, R (C::*Method)(A...), FParamNames Params, EFunctionFlags Specifiers,
                               EMemberAccess Access = EMemberAccess::Public)
    {
        // Calling through a pointer to a virtual member dispatches on the object's real type, so
        // one stored pointer serves the overrides too.
        return Native(Name, Method, &Dispatch::InvokeMember<C, R, A...>, Params, Specifiers, Access, EFunctionKind::Native);
    }
    // A static native function (Native | Static | Final).
    template <typename R, typename... A>
    UFunction* StaticFunction(FName Name, R (*Func)(A...), FParamNames Params, EFunctionFlags Specifiers,
                              EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Func, &Dispatch::InvokeStatic<R, A...>, Params, Specifiers | EFunctionFlags::Static | EFunctionFlags::Final, Access,
                      EFunctionKind::Static);
    }
    // A native event: its entry function raises it by name; Implementation is <Name>_Implementation.
    template <typename C, typename R, typename... A>
    UFunction* NativeEvent(FName Name, R (C::*Implementation)(A...), FParamNames Params, EFunctionFlags Specifiers,
                           EMemberAccess Access = EMemberAccess::Public)
    {
        // Stores the implementation, not the entry function: the entry raises the event by name,
        // so storing it would lead the call back to itself.
        return Native(Name, Implementation, &Dispatch::InvokeMember<C, R, A...>, Params,
                      Specifiers | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent, Access, EFunctionKind::NativeEvent);
    }
    // A script-only event of signature Sig, e.g. ScriptEvent<float(float)>("CheckForDamageClamp", ...).
    template <typename Sig>
    UFunction* ScriptEvent(FName Name, FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        // Without a method to deduce from, Sig supplies the parameters and result: float(float)
        // gives one float parameter and a float result. No pointer, invoker or Native flag is set
        // here.
        UFunction* F = NewFunction(Name, Specifiers | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent, Access, EFunctionKind::ScriptEvent);
        Registration::TSignature<Sig>::Build(F, Params);
        return F;
    }
    // Records that the class implements an interface class.
    void Interface(UClass* InterfaceClass);

private:
    UFunction* NewFunction(FName Name, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind);

    template <typename FuncPtr, typename R, typename... A>
    UFunction* NativeImpl(FName Name, FuncPtr Ptr, FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access,
                          EFunctionKind Kind)
    {
        // Member function pointers differ in size between compilers and kinds of class, so the fit
        // is checked at compile time before the bytes are copied.
        static_assert(sizeof(FuncPtr) <= sizeof(UFunction::NativeStorage), "function pointer does not fit");
        UFunction* F = NewFunction(Name, Flags | EFunctionFlags::Native, Access, Kind);
        // A member function pointer cannot be converted to void*, hence the byte copy.
        std::memcpy(F->NativeStorage, &Ptr, sizeof(Ptr));
        F->Invoker = Invoker;
        Registration::BuildParams<R, A...>(F, Params);
        return F;
    }
    // The Native overloads take the pointer type apart into R and A, then pass the whole type on
    // as FuncPtr so that NativeImpl is written once.
    template <typename C, typename R, typename... A>
    UFunction* Native(FName Name, R (C::*Ptr)(A...), FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access,
                      EFunctionKind Kind)
    {
        static_assert(std::is_base_of_v<UObject, C>, "reflected functions belong to UObject classes");
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }
    template <typename C, typename R, typename... A>
    UFunction* Native(FName Name, R (C::*Ptr)(A...) const, FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access,
                      EFunctionKind Kind)
    {
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }
    template <typename R, typename... A>
    UFunction* Native(FName Name, R (*Ptr)(A...), FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access,
                      EFunctionKind Kind)
    {
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }

    // Not owned; classes live for the whole process.
    UClass* Class;
};

// Fields of a reflected structure.
template <typename S>
class TStructRegistrar
{
public:
    explicit TStructRegistrar(UScriptStruct* InStruct) : Struct(InStruct) {}
    // Takes no access argument, so Access keeps the value the property was created with.
    template <typename T>
    FProperty* Field(FName Name, T S::*Member, EPropertyFlags Specifiers = PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite)
    {
        FProperty* P = PropertyFactory::Create<T>(Name);
        P->Offset = PropertyFactory::OffsetOf(Member);
        P->PropertyFlags = Specifiers;
        Registration::MarkInstancedReference(P);
        Struct->AddProperty(P);
        return P;
    }
    UScriptStruct* GetStruct() const { return Struct; }

private:
    UScriptStruct* Struct;
};
