#pragma once
// Calls by reflection. Every call — native raises, input bindings, timers, delegates, script
// bodies, calls by name — uses one parameter-block layout, built from the function's parameter
// properties in order, return value last. This header holds the typed helpers that pack C++
// arguments into a block, unpack them for a native or script body, and raise events.

#include "Platform/Core/Trace.h"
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
inline const void* GetTypeId()
{
    return &TTypeTag<std::remove_cvref_t<T>>::Id;
}

// What a script body sees: the object, the function being run and its parameter block.
struct FScriptFrame
{
    UObject* Self;
    const UFunction* Function;
    void* Parms;

    template <typename T>
    T* GetSelf() const
    {
        return static_cast<T*>(Self);
    }
    // Runs the implementation this body overrides (a script ancestor's or the native body) with
    // the same parameter block; changes it makes to by-reference parameters and the result stay.
    void CallParent() const;
    // The result slot of the block (after CallParent: the parent's result).
    template <typename R>
    R& Result() const
    {
        return *reinterpret_cast<R*>(static_cast<uint8*>(Parms) + Function->ReturnValueOffset);
    }
};

namespace Dispatch
{
// Hands the trace the record of a call of Signature with the parameter block Parms: a raised
// event (Name is the event's) or a broadcast (Name is the delegate property's) by Object, which
// may be null. Callers check FTrace::IsEnabled first, so a run without the trace pays nothing more.
void TraceCall(const UObject* Object, FName Name, const UFunction* Signature, const void* Parms);

// The parameter block of a function whose C++ signature is R(A...), computed at compile time. It
// is the layout that linking gives the function's parameter properties (each parameter at the
// next offset aligned for it, in order, the result last, the size rounded up to the largest
// alignment), so typed code reaches parameters without reading the function's offset table.
template <typename R, typename... A>
struct TBlockLayout
{
    static constexpr int32 NumParams = static_cast<int32>(sizeof...(A));
    static constexpr bool bHasResult = !std::is_void_v<R>;

    struct FOffsets
    {
        int32 Param[sizeof...(A) + 1] = {};
        int32 Result = -1;
        int32 Size = 0;
        int32 Alignment = 1;
    };

    template <typename T>
    static constexpr void Place(int32& Offset, int32& Alignment, int32& Out)
    {
        using V = std::remove_cvref_t<T>;
        constexpr int32 Align = static_cast<int32>(alignof(V));
        Offset = (Offset + Align - 1) / Align * Align;
        Out = Offset;
        Offset += static_cast<int32>(sizeof(V));
        Alignment = Alignment > Align ? Alignment : Align;
    }

    static constexpr FOffsets Compute()
    {
        FOffsets L;
        int32 Offset = 0;
        int32 Index = 0;
        (Place<A>(Offset, L.Alignment, L.Param[Index++]), ...);
        if constexpr (bHasResult) Place<R>(Offset, L.Alignment, L.Result);
        L.Size = (Offset + L.Alignment - 1) / L.Alignment * L.Alignment;
        return L;
    }

    static constexpr FOffsets Offsets = Compute();
};

// Fatal when F's parameter block is not laid out as TBlockLayout<R, A...> says.
void CheckBlockLayout(const UFunction* F, const int32* ParamOffsets, int32 NumParams, int32 ResultOffset, int32 Size);

template <typename R, typename... A>
inline void CheckBlockLayoutOf(const UFunction* F)
{
    using Layout = TBlockLayout<R, A...>;
    CheckBlockLayout(F, Layout::Offsets.Param, Layout::NumParams, Layout::Offsets.Result, Layout::Offsets.Size);
}

template <typename T>
inline std::remove_cvref_t<T>& ParamAt(void* Parms, int32 Offset)
{
    return *reinterpret_cast<std::remove_cvref_t<T>*>(static_cast<uint8*>(Parms) + Offset);
}

// Calls Body with each parameter read from the block (by reference into the block, so by-ref
// parameters write straight into it) and stores the result in the block's result slot. F's
// parameters are exactly R(A...): the block is laid out as TBlockLayout<R, A...>.
template <typename R, typename... A, typename BodyType, size_t... I>
inline void CallWithBlock(const UFunction* F, void* Parms, BodyType&& Body, std::index_sequence<I...>)
{
    using Layout = TBlockLayout<R, A...>;
#ifndef NDEBUG
    CheckBlockLayoutOf<R, A...>(F);
#endif
    if constexpr (std::is_void_v<R>)
    {
        Body(ParamAt<A>(Parms, Layout::Offsets.Param[I])...);
    }
    else
    {
        ParamAt<R>(Parms, Layout::Offsets.Result) = Body(ParamAt<A>(Parms, Layout::Offsets.Param[I])...);
    }
}

template <typename C, typename R, typename... A>
void InvokeMember(const UFunction* F, UObject* Object, void* Parms)
{
    using MethodType = R (C::*)(A...);
    MethodType Method;
    std::memcpy(&Method, F->NativeStorage, sizeof(Method));
    C* Self = static_cast<C*>(Object);
    CallWithBlock<R, A...>(
        F, Parms, [&](auto&... Args) -> R { return (Self->*Method)(Args...); }, std::index_sequence_for<A...>{});
}

template <typename C, typename R, typename... A>
void InvokeConstMember(const UFunction* F, UObject* Object, void* Parms)
{
    using MethodType = R (C::*)(A...) const;
    MethodType Method;
    std::memcpy(&Method, F->NativeStorage, sizeof(Method));
    const C* Self = static_cast<const C*>(Object);
    CallWithBlock<R, A...>(
        F, Parms, [&](auto&... Args) -> R { return (Self->*Method)(Args...); }, std::index_sequence_for<A...>{});
}

template <typename R, typename... A>
void InvokeStatic(const UFunction* F, UObject* /*Object*/, void* Parms)
{
    using FuncType = R (*)(A...);
    FuncType Func;
    std::memcpy(&Func, F->NativeStorage, sizeof(Func));
    CallWithBlock<R, A...>(
        F, Parms, [&](auto&... Args) -> R { return Func(Args...); }, std::index_sequence_for<A...>{});
}

// Fatal when F's parameters are not exactly the C++ types R(A...).
void CheckSignature(const UFunction* F, const void* const* ParamTypeIds, int32 NumParams, const void* ReturnTypeId, const char* Context);

template <typename R, typename... A>
inline void CheckSignatureOf(const UFunction* F, const char* Context)
{
    const void* Ids[sizeof...(A) + 1] = {GetTypeId<A>()..., nullptr};
    CheckSignature(F, Ids, static_cast<int32>(sizeof...(A)), std::is_void_v<R> ? nullptr : GetTypeId<R>(), Context);
}

// Builds a block for F from typed arguments, runs Run(block), copies by-reference parameters
// back to the caller's arguments and returns the result. F's parameters are exactly R(A...) (the
// callers check it), so the block's layout is known at compile time and it lives on the stack.
template <typename R, typename... A, typename RunType, typename... ArgTypes, size_t... I>
inline R CallTyped(const UFunction* F, RunType&& Run, std::index_sequence<I...>, ArgTypes&&... Args)
{
    using Layout = TBlockLayout<R, A...>;
#ifndef NDEBUG
    CheckBlockLayoutOf<R, A...>(F);
#endif
    alignas(Layout::Offsets.Alignment > 16 ? Layout::Offsets.Alignment : 16) uint8 Parms[Layout::Offsets.Size > 0 ? Layout::Offsets.Size : 1];
    (new (Parms + Layout::Offsets.Param[I]) std::remove_cvref_t<A>(std::forward<ArgTypes>(Args)), ...);
    if constexpr (!std::is_void_v<R>) new (Parms + Layout::Offsets.Result) std::remove_cvref_t<R>();
    Run(static_cast<void*>(Parms));
    // Copy back parameters passed by non-const reference.
    auto CopyBack = [&](auto& Arg, int32 Offset, auto Tag) {
        using ParamType = typename decltype(Tag)::type;
        if constexpr (std::is_lvalue_reference_v<ParamType> && !std::is_const_v<std::remove_reference_t<ParamType>>)
        {
            Arg = ParamAt<ParamType>(Parms, Offset);
        }
    };
    (CopyBack(Args, Layout::Offsets.Param[I], std::type_identity<A>{}), ...);
    (void)CopyBack; // unused for functions without parameters
    auto Destroy = [&](int32 Offset, auto Tag) {
        using T = std::remove_cvref_t<typename decltype(Tag)::type>;
        ParamAt<T>(Parms, Offset).~T();
    };
    (Destroy(Layout::Offsets.Param[I], std::type_identity<A>{}), ...);
    (void)Destroy;
    if constexpr (!std::is_void_v<R>)
    {
        using RT = std::remove_cvref_t<R>;
        RT* Slot = &ParamAt<RT>(Parms, Layout::Offsets.Result);
        RT Result = std::move(*Slot);
        Slot->~RT();
        return Result;
    }
}

[[noreturn]] void EventNotFound(const UObject* Object, FName EventName);

// A direct-mapped cache in front of the classes' function maps, used by raised events. An entry
// is chosen by the event name's index alone, so it can be read while the object's class is still
// being loaded; the usual case (the same entry function raising its event on objects of one
// class) then costs two compares instead of a walk of the class's table. Two classes raising one
// name in turn simply refill the entry. Game thread only, like the rest of the object model.
class FEventFunctionCache
{
public:
    // The function named Name visible on Class, as Class->FindFunctionByName(Name) returns it.
    static UFunction* Find(const UClass* Class, FName Name)
    {
        const uint32 Key = Name.GetComparisonIndex();
        const FEntry& Entry = Entries[Key & (NumEntries - 1)];
        if (Entry.Class == Class && Entry.Key == Key) [[likely]]
            return Entry.Function;
        return FindAndKeep(Class, Name);
    }
    // Forgets every entry; called whenever a class gains a function or relinks its table.
    static void Invalidate();

private:
    // A miss: the class's table is searched and the entry refilled. Out of line, so that every
    // raise inlines only the two compares.
    static UFunction* FindAndKeep(const UClass* Class, FName Name);

    struct FEntry
    {
        const UClass* Class = nullptr;
        UFunction* Function = nullptr;
        uint32 Key = 0;
    };
    static constexpr uint32 NumEntries = 1024;
    // Constant-initialised (all empty), so it is usable at any point of static initialisation.
    static FEntry Entries[NumEntries];
};
} // namespace Dispatch

// Raises a native or script-only event on Object by its prebuilt name: a script implementation on
// the object's class (or its nearest script ancestor) runs if there is one, else the native body,
// else nothing and the result is zero, false, null or empty. The call goes through ProcessEvent
// unless there is nothing to run and the trace is off. Sig is the event's C++ signature, e.g.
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
        UFunction* F = Dispatch::FEventFunctionCache::Find(Object->GetClass(), EventName);
        if (!F) [[unlikely]]
            Dispatch::EventNotFound(Object, EventName);
#ifndef NDEBUG
        Dispatch::CheckSignatureOf<R, A...>(F, "raising an event");
#else
        // Release builds compare only what is cheap (the parameter count and the block size); a
        // mismatch there gets the full check and its message.
        using Layout = Dispatch::TBlockLayout<R, A...>;
        if (F->NumParms != Layout::NumParams || F->PropertiesSize != Layout::Offsets.Size) [[unlikely]]
            Dispatch::CheckSignatureOf<R, A...>(F, "raising an event");
#endif
        // An event nothing implements (most actors raise ReceiveTick every frame for no one) has
        // nothing to run and, with the trace off, nothing to record: its result is the empty one
        // the block would have held, and no argument can have changed.
        if (!F->ScriptBody && !F->Invoker && !FTrace::IsEnabled()) return R();
        return Dispatch::CallTyped<R, A...>(
            F, [Object, F](void* Parms) { Object->ProcessEvent(F, Parms); }, std::index_sequence_for<A...>{}, std::forward<ArgTypes>(Args)...);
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
        return Dispatch::CallTyped<R, A...>(
            F, [Object, F](void* Parms) { Object->ProcessEvent(F, Parms); }, std::index_sequence_for<A...>{}, std::forward<ArgTypes>(Args)...);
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
    template <typename T>
    T& Get(FName Name)
    {
        FProperty* P = FindParam(Name);
        checkf(P && P->TypeId == GetTypeId<T>(), "%s has no parameter '%s' of the asked type", *Function->GetQualifiedName(), *Name.ToString());
        return *P->ContainerPtrToValuePtr<T>(Data);
    }
    template <typename T>
    T& GetReturnValue()
    {
        checkf(Function->ReturnProperty && Function->ReturnProperty->TypeId == GetTypeId<T>(), "%s has no result of the asked type",
               *Function->GetQualifiedName());
        return *Function->ReturnProperty->ContainerPtrToValuePtr<T>(Data);
    }

private:
    const UFunction* Function;
    uint8* Data;
};
