#pragma once
// Calls by reflection. Every call — native raises, input bindings, timers, delegates, script
// bodies, calls by name — uses one parameter-block layout, built from the function's parameter
// properties in order, return value last. This header holds the typed helpers that pack C++
// arguments into a block, unpack them for a native or script body, and raise events.

#include "Platform/Object/Class.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/Property.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

// One address per C++ type: identifies the type of a property or parameter.
template <typename T>
struct TTypeTag
{
    static constexpr char Id = 0;
};
template <typename T>
inline const void* GetTypeId() { return &TTypeTag<std::remove_cvref_t<T>>::Id; }

// What a script body sees: the object, the function being run and its parameter block.
struct FScriptFrame
{
    UObject* Self;
    const UFunction* Function;
    void* Parms;

    template <typename T> T* GetSelf() const { return static_cast<T*>(Self); }
    // Runs the implementation this body overrides (a script ancestor's or the native body) with
    // the same parameter block; changes it makes to by-reference parameters and the result stay.
    void CallParent() const;
    // The result slot of the block (after CallParent: the parent's result).
    template <typename R> R& Result() const { return *reinterpret_cast<R*>(static_cast<uint8*>(Parms) + Function->ReturnValueOffset); }
};

// Called for every raised event and every delegate broadcast when tracing is on (null: off).
// Object is the object raising or broadcasting; Name the event or delegate property's name.
using FEventTraceHook = void (*)(const UObject* Object, FName Name, const UFunction* Signature, const void* Parms);
extern FEventTraceHook GEventTraceHook;

namespace Dispatch
{
template <typename T>
inline std::remove_cvref_t<T>& ParamRef(void* Parms, const UFunction* F, int32 Index)
{
    return *reinterpret_cast<std::remove_cvref_t<T>*>(static_cast<uint8*>(Parms) + F->ParamOffsets[Index]);
}

// Calls Body with each parameter read from the block (by reference into the block, so by-ref
// parameters write straight into it) and stores the result in the block's result slot.
template <typename R, typename... A, typename BodyType, size_t... I>
inline void CallWithBlock(const UFunction* F, void* Parms, BodyType&& Body, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>)
    {
        Body(ParamRef<A>(Parms, F, static_cast<int32>(I))...);
    }
    else
    {
        *reinterpret_cast<std::remove_cvref_t<R>*>(static_cast<uint8*>(Parms) + F->ReturnValueOffset) =
            Body(ParamRef<A>(Parms, F, static_cast<int32>(I))...);
    }
}

template <typename C, typename R, typename... A>
void InvokeMember(const UFunction* F, UObject* Object, void* Parms)
{
    using MethodType = R (C::*)(A...);
    MethodType Method;
    std::memcpy(&Method, F->NativeStorage, sizeof(Method));
    C* Self = static_cast<C*>(Object);
    CallWithBlock<R, A...>(F, Parms, [&](auto&... Args) -> R { return (Self->*Method)(Args...); }, std::index_sequence_for<A...>{});
}

template <typename C, typename R, typename... A>
void InvokeConstMember(const UFunction* F, UObject* Object, void* Parms)
{
    using MethodType = R (C::*)(A...) const;
    MethodType Method;
    std::memcpy(&Method, F->NativeStorage, sizeof(Method));
    const C* Self = static_cast<const C*>(Object);
    CallWithBlock<R, A...>(F, Parms, [&](auto&... Args) -> R { return (Self->*Method)(Args...); }, std::index_sequence_for<A...>{});
}

template <typename R, typename... A>
void InvokeStatic(const UFunction* F, UObject* /*Object*/, void* Parms)
{
    using FuncType = R (*)(A...);
    FuncType Func;
    std::memcpy(&Func, F->NativeStorage, sizeof(Func));
    CallWithBlock<R, A...>(F, Parms, [&](auto&... Args) -> R { return Func(Args...); }, std::index_sequence_for<A...>{});
}

// Fatal when F's parameters are not exactly the C++ types R(A...).
void CheckSignature(const UFunction* F, const void* const* ParamTypeIds, int32 NumParams, const void* ReturnTypeId, const char* Context);

template <typename R, typename... A>
inline void CheckSignatureOf(const UFunction* F, const char* Context)
{
    const void* Ids[sizeof...(A) + 1] = {GetTypeId<A>()..., nullptr};
    CheckSignature(F, Ids, static_cast<int32>(sizeof...(A)), std::is_void_v<R> ? nullptr : GetTypeId<R>(), Context);
}

// Storage for one parameter block on the stack (heap above the inline size).
class FParmsBuffer
{
public:
    explicit FParmsBuffer(int32 Size)
    {
        Data = Size <= static_cast<int32>(sizeof(Inline)) ? Inline : static_cast<uint8*>(::operator new(static_cast<size_t>(Size), std::align_val_t(16)));
    }
    ~FParmsBuffer()
    {
        if (Data != Inline) ::operator delete(Data, std::align_val_t(16));
    }
    FParmsBuffer(const FParmsBuffer&) = delete;
    FParmsBuffer& operator=(const FParmsBuffer&) = delete;
    void* Get() { return Data; }

private:
    alignas(16) uint8 Inline[256];
    uint8* Data;
};

// Builds a block for F from typed arguments, runs Run(block), copies by-reference parameters
// back to the caller's arguments and returns the result.
template <typename R, typename... A, typename RunType, typename... ArgTypes, size_t... I>
inline R CallTyped(const UFunction* F, RunType&& Run, std::index_sequence<I...>, ArgTypes&&... Args)
{
    FParmsBuffer Buffer(F->GetParmsSize());
    uint8* Parms = static_cast<uint8*>(Buffer.Get());
    (new (Parms + F->ParamOffsets[static_cast<int32>(I)]) std::remove_cvref_t<A>(std::forward<ArgTypes>(Args)), ...);
    if constexpr (!std::is_void_v<R>) new (Parms + F->ReturnValueOffset) std::remove_cvref_t<R>();
    Run(static_cast<void*>(Parms));
    // Copy back parameters passed by non-const reference.
    auto CopyBack = [&](auto& Arg, int32 Index, auto Tag) {
        using ParamType = typename decltype(Tag)::type;
        if constexpr (std::is_lvalue_reference_v<ParamType> && !std::is_const_v<std::remove_reference_t<ParamType>>)
        {
            Arg = ParamRef<ParamType>(Parms, F, Index);
        }
    };
    (CopyBack(Args, static_cast<int32>(I), std::type_identity<A>{}), ...);
    auto Destroy = [&](int32 Index, auto Tag) {
        using T = std::remove_cvref_t<typename decltype(Tag)::type>;
        ParamRef<T>(Parms, F, Index).~T();
    };
    (Destroy(static_cast<int32>(I), std::type_identity<A>{}), ...);
    if constexpr (!std::is_void_v<R>)
    {
        using RT = std::remove_cvref_t<R>;
        RT* Slot = reinterpret_cast<RT*>(Parms + F->ReturnValueOffset);
        RT Result = std::move(*Slot);
        Slot->~RT();
        return Result;
    }
}

[[noreturn]] void EventNotFound(const UObject* Object, FName EventName);
} // namespace Dispatch

// Raises a native or script-only event on Object by its prebuilt name: a script implementation on
// the object's class (or its nearest script ancestor) runs if there is one, else the native body,
// else nothing and the result is zero, false, null or empty. Sig is the event's C++ signature, e.g.
// float(float). A class that does not have the event is a fatal error.
template <typename Sig>
struct TEventRaiser;

template <typename R, typename... A>
struct TEventRaiser<R(A...)>
{
    template <typename... ArgTypes>
    static R Raise(UObject* Object, FName EventName, ArgTypes&&... Args)
    {
        static_assert(sizeof...(ArgTypes) == sizeof...(A), "wrong number of arguments for the event");
        UFunction* F = Object->GetClass()->FindFunctionByName(EventName);
        if (!F) [[unlikely]] Dispatch::EventNotFound(Object, EventName);
#ifndef NDEBUG
        Dispatch::CheckSignatureOf<R, A...>(F, "raising an event");
#endif
        return Dispatch::CallTyped<R, A...>(F, [Object, F](void* Parms) { Object->ProcessEvent(F, Parms); },
                                            std::index_sequence_for<A...>{}, std::forward<ArgTypes>(Args)...);
    }
};

template <typename Sig, typename... ArgTypes>
inline auto RaiseEvent(UObject* Object, FName EventName, ArgTypes&&... Args)
{
    return TEventRaiser<Sig>::Raise(Object, EventName, std::forward<ArgTypes>(Args)...);
}

// Calls a reflected function by name with typed arguments (checked against its parameters).
// Returns false when the object has no function of that name.
template <typename Sig>
struct TFunctionCaller;

template <typename R, typename... A>
struct TFunctionCaller<R(A...)>
{
    template <typename... ArgTypes>
    static R Call(UObject* Object, FName FunctionName, ArgTypes&&... Args)
    {
        UFunction* F = Object->FindFunctionChecked(FunctionName);
        Dispatch::CheckSignatureOf<R, A...>(F, "calling a function by name");
        return Dispatch::CallTyped<R, A...>(F, [Object, F](void* Parms) { Object->ProcessEvent(F, Parms); },
                                            std::index_sequence_for<A...>{}, std::forward<ArgTypes>(Args)...);
    }
};

template <typename Sig, typename... ArgTypes>
inline auto CallFunctionByName(UObject* Object, FName FunctionName, ArgTypes&&... Args)
{
    return TFunctionCaller<Sig>::Call(Object, FunctionName, std::forward<ArgTypes>(Args)...);
}

// A parameter block for a function, built and destroyed through its parameter properties. Used
// where the types are known only at run time (bindings, timers, the host).
class FParamBlock
{
public:
    explicit FParamBlock(const UFunction* InFunction);
    ~FParamBlock();
    FParamBlock(const FParamBlock&) = delete;
    FParamBlock& operator=(const FParamBlock&) = delete;

    void* GetData() { return Data; }
    const UFunction* GetFunction() const { return Function; }
    // The parameter of that name (or the result as "ReturnValue"); null when absent.
    FProperty* FindParam(FName Name) const;
    template <typename T> T& Get(FName Name)
    {
        FProperty* P = FindParam(Name);
        checkf(P && P->TypeId == GetTypeId<T>(), "%s has no parameter '%s' of the asked type", *Function->GetQualifiedName(), *Name.ToString());
        return *P->ContainerPtrToValuePtr<T>(Data);
    }
    template <typename T> T& GetReturnValue()
    {
        checkf(Function->ReturnProperty && Function->ReturnProperty->TypeId == GetTypeId<T>(), "%s has no result of the asked type", *Function->GetQualifiedName());
        return *Function->ReturnProperty->ContainerPtrToValuePtr<T>(Data);
    }

private:
    const UFunction* Function;
    uint8* Data;
};
