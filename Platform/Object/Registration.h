#pragma once
// Registration of reflected types. Each class writes one table, RegisterReflection, at the end of
// its source; template helpers deduce property and parameter types from member pointers. Types
// are built on first use (StaticClass, StaticStruct, StaticEnum), so the order of static
// initialisation never matters; registrars also queue every type so that start-up
// (ProcessNewlyLoadedObjects) builds them all before play.

#include "Platform/Object/Class.h"
#include "Platform/Object/CoreStructs.h"
#include "Platform/Object/Delegate.h"
#include "Platform/Object/Dispatch.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"
#include "Platform/Object/SubclassOf.h"
#include "Platform/Object/WeakObjectPtr.h"

#include <initializer_list>
#include <type_traits>

DECLARE_LOG_CATEGORY_EXTERN(LogObject, Log, All)

// --- reflected structures and enumerations ------------------------------------------------------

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

template <typename T> UScriptStruct* StaticStruct() { return TStructRegistry<T>::Get(); }
template <typename T> UEnum* StaticEnum() { return TEnumRegistry<T>::Get(); }

// In a header, after the structure: makes it usable as a property and parameter type.
#define DECLARE_REFLECTED_STRUCT(T)                                                                                    \
    template <> struct TStructRegistry<T>                                                                              \
    {                                                                                                                  \
        static constexpr bool bRegistered = true;                                                                      \
        static UScriptStruct* Get();                                                                                   \
    };
#define DECLARE_REFLECTED_ENUM(E)                                                                                      \
    template <> struct TEnumRegistry<E>                                                                                \
    {                                                                                                                  \
        static constexpr bool bRegistered = true;                                                                      \
        static UEnum* Get();                                                                                           \
    };

// --- property factories -------------------------------------------------------------------------

template <typename T> struct TIsTArray : std::false_type {};
template <typename T> struct TIsTArray<TArray<T>> : std::true_type { using Inner = T; };
template <typename T> struct TIsSubclassOf : std::false_type {};
template <typename T> struct TIsSubclassOf<TSubclassOf<T>> : std::true_type { using Inner = T; };
template <typename T> struct TIsWeakObjectPtr : std::false_type {};
template <typename T> struct TIsWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type { using Inner = T; };

namespace PropertyFactory
{
template <typename T>
FArrayProperty::FArrayOps MakeArrayOps()
{
    using ArrayType = TArray<T>;
    FArrayProperty::FArrayOps Ops;
    Ops.Num = [](const void* A) { return static_cast<const ArrayType*>(A)->Num(); };
    Ops.Resize = [](void* A, int32 N) { static_cast<ArrayType*>(A)->SetNum(N); };
    Ops.GetElement = [](void* A, int32 I) -> void* { return &(*static_cast<ArrayType*>(A))[I]; };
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
    if constexpr (std::is_same_v<V, int32>) return new FIntProperty(Name);
    else if constexpr (std::is_same_v<V, float>) return new FFloatProperty(Name);
    else if constexpr (std::is_same_v<V, bool>) return new FBoolProperty(Name);
    else if constexpr (std::is_same_v<V, FName>) return new FNameProperty(Name);
    else if constexpr (std::is_same_v<V, FString>) return new FStrProperty(Name);
    else if constexpr (std::is_same_v<V, FText>) return new FTextProperty(Name);
    else if constexpr (std::is_enum_v<V>)
    {
        static_assert(TEnumRegistry<V>::bRegistered, "enumeration is not reflected (DECLARE_REFLECTED_ENUM)");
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
        return new FArrayProperty(Name, Create<Inner>(Name), MakeArrayOps<Inner>(), sizeof(V), alignof(V), GetTypeId<V>());
    }
    else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, V>)
    {
        return new FMulticastDelegateProperty(Name, V::GetSignature(), V::CppName, sizeof(V), alignof(V), GetTypeId<V>(),
                                              [](void* P) { new (P) V(); }, [](void* P) { static_cast<V*>(P)->~V(); });
    }
    else
    {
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

// A parameter name, optionally with extra flags ({"_fDodgeSpeed", EPropertyFlags::ConstParm} for a
// const by-value parameter, which the C++ function type cannot show).
struct FParamName
{
    FParamName(const char* InName) : Name(InName) {}
    FParamName(const char* InName, EPropertyFlags InExtra) : Name(InName), Extra(InExtra) {}
    const char* Name;
    EPropertyFlags Extra = EPropertyFlags::None;
};
using FParamNames = std::initializer_list<FParamName>;

namespace Registration
{
// Lays out a function's parameter block and sets its output and defaults flags.
void FinishFunction(UFunction* F);
// A member that holds objects of a class instanced by default (components, DefaultToInstanced
// classes), directly or as the elements of an array, is an exported, instanced reference: its
// owner owns the objects it points to.
void MarkInstancedReference(FProperty* P);

template <typename A>
FProperty* MakeParam(const FParamName& Name)
{
    FProperty* P = PropertyFactory::Create<A>(Name.Name);
    P->PropertyFlags = EPropertyFlags::Parm | Name.Extra;
    if constexpr (std::is_lvalue_reference_v<A>)
    {
        if constexpr (std::is_const_v<std::remove_reference_t<A>>)
            P->PropertyFlags |= EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm;
        else
            P->PropertyFlags |= EPropertyFlags::OutParm;
    }
    return P;
}

// Adds the parameters of R(A...) to F in order (names from Names), the result last, and links F.
template <typename R, typename... A>
void BuildParams(UFunction* F, const FParamName* Names, size_t NumNames)
{
    checkf(NumNames == sizeof...(A), "%s: %d parameter names given for %d parameters", *F->GetQualifiedName(), static_cast<int32>(NumNames),
           static_cast<int32>(sizeof...(A)));
    const FParamName* Name = Names;
    (F->AddProperty(MakeParam<A>(*Name++)), ...);
    if constexpr (!std::is_void_v<R>)
    {
        FProperty* Ret = PropertyFactory::Create<R>("ReturnValue");
        Ret->PropertyFlags = EPropertyFlags::Parm | EPropertyFlags::OutParm | EPropertyFlags::ReturnParm;
        F->AddProperty(Ret);
    }
    FinishFunction(F);
}
template <typename R, typename... A>
void BuildParams(UFunction* F, FParamNames Names)
{
    BuildParams<R, A...>(F, Names.begin(), Names.size());
}

template <typename Sig> struct TSignature;
template <typename R, typename... A> struct TSignature<R(A...)>
{
    static void Build(UFunction* F, FParamNames Names) { BuildParams<R, A...>(F, Names); }
};
} // namespace Registration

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
        FProperty* P = PropertyFactory::Create<T>(Name);
        P->Offset = PropertyFactory::OffsetOf(Member);
        P->PropertyFlags = Specifiers;
        Registration::MarkInstancedReference(P);
        P->Access = Access;
        Class->AddProperty(P);
        return P;
    }

    // A plain native function (Native | Final).
    template <typename C, typename R, typename... A>
    UFunction* Function(FName Name, R (C::*Method)(A...), FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Method, &Dispatch::InvokeMember<C, R, A...>, Params, Specifiers | EFunctionFlags::Final, Access, EFunctionKind::Native);
    }
    template <typename C, typename R, typename... A>
    UFunction* Function(FName Name, R (C::*Method)(A...) const, FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Method, &Dispatch::InvokeConstMember<C, R, A...>, Params, Specifiers | EFunctionFlags::Final | EFunctionFlags::Const, Access,
                      EFunctionKind::Native);
    }
    // A virtual native function: not Final, so a native subclass's override runs.
    template <typename C, typename R, typename... A>
    UFunction* VirtualFunction(FName Name, R (C::*Method)(A...), FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Method, &Dispatch::InvokeMember<C, R, A...>, Params, Specifiers, Access, EFunctionKind::Native);
    }
    // A static native function (Native | Static | Final).
    template <typename R, typename... A>
    UFunction* StaticFunction(FName Name, R (*Func)(A...), FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Func, &Dispatch::InvokeStatic<R, A...>, Params, Specifiers | EFunctionFlags::Static | EFunctionFlags::Final, Access,
                      EFunctionKind::Static);
    }
    // A native event: its entry function raises it by name; Implementation is <Name>_Implementation.
    template <typename C, typename R, typename... A>
    UFunction* NativeEvent(FName Name, R (C::*Implementation)(A...), FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        return Native(Name, Implementation, &Dispatch::InvokeMember<C, R, A...>, Params,
                      Specifiers | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent, Access, EFunctionKind::NativeEvent);
    }
    // A script-only event of signature Sig, e.g. ScriptEvent<float(float)>("CheckForDamageClamp", ...).
    template <typename Sig>
    UFunction* ScriptEvent(FName Name, FParamNames Params, EFunctionFlags Specifiers, EMemberAccess Access = EMemberAccess::Public)
    {
        UFunction* F = NewFunction(Name, Specifiers | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent, Access, EFunctionKind::ScriptEvent);
        Registration::TSignature<Sig>::Build(F, Params);
        return F;
    }
    // Records that the class implements an interface class.
    void Interface(UClass* InterfaceClass);

private:
    UFunction* NewFunction(FName Name, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind);

    template <typename FuncPtr, typename R, typename... A>
    UFunction* NativeImpl(FName Name, FuncPtr Ptr, FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind)
    {
        static_assert(sizeof(FuncPtr) <= sizeof(UFunction::NativeStorage), "function pointer does not fit");
        UFunction* F = NewFunction(Name, Flags | EFunctionFlags::Native, Access, Kind);
        std::memcpy(F->NativeStorage, &Ptr, sizeof(Ptr));
        F->Invoker = Invoker;
        Registration::BuildParams<R, A...>(F, Params);
        return F;
    }
    template <typename C, typename R, typename... A>
    UFunction* Native(FName Name, R (C::*Ptr)(A...), FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind)
    {
        static_assert(std::is_base_of_v<UObject, C>, "reflected functions belong to UObject classes");
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }
    template <typename C, typename R, typename... A>
    UFunction* Native(FName Name, R (C::*Ptr)(A...) const, FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind)
    {
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }
    template <typename R, typename... A>
    UFunction* Native(FName Name, R (*Ptr)(A...), FNativeInvoker Invoker, FParamNames Params, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind)
    {
        return NativeImpl<decltype(Ptr), R, A...>(Name, Ptr, Invoker, Params, Flags, Access, Kind);
    }

    UClass* Class;
};

// Fields of a reflected structure.
template <typename S>
class TStructRegistrar
{
public:
    explicit TStructRegistrar(UScriptStruct* InStruct) : Struct(InStruct) {}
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

// --- the registry -------------------------------------------------------------------------------

class FClassRegistry
{
public:
    static FClassRegistry& Get();

    // Registered class by name without prefix ("BaseCreature"), native or script; null when unknown.
    UClass* FindClass(FName Name) const;
    UScriptStruct* FindStruct(FName Name) const;
    UEnum* FindEnum(FName Name) const;
    const TArray<UClass*>& GetAllClasses() const { return AllClasses; }

    // Queues a getter that builds a type; ProcessNewlyLoadedObjects runs every queued getter.
    void AddDeferredRegistration(void (*Getter)());
    // Builds every registered type (classes, structures, enumerations, signatures, script
    // classes). Safe to call more than once; later calls build only what was added since.
    void ProcessNewlyLoadedObjects();

    // Used by the class, structure and enumeration macros.
    UClass* AllocateClass(const TCHAR* CppName, const TCHAR* PackageName, UClass* SuperClass, int32 Size, int32 Alignment,
                          FClassConstructor Constructor, EClassFlags Flags, const TCHAR* ConfigName);
    void BuildClass(UClass* Class, void (*RegisterReflection)(FClassRegistrar&));
    void RegisterClass(UClass* Class);
    // A class made at run time from a native or script parent, registered under Name in "/Game".
    UClass* AllocateScriptClass(FName Name, UClass* Parent);
    UScriptStruct* AllocateStruct(const TCHAR* CppName, const TCHAR* PackageName, ICppStructOps* Ops);
    UEnum* BuildEnum(const TCHAR* CppName, const TCHAR* PackageName, std::initializer_list<std::pair<const char*, int64>> Entries);

private:
    TArray<UClass*> AllClasses;
    TMap<FName, UClass*> ClassesByName;
    TMap<FName, UScriptStruct*> StructsByName;
    TMap<FName, UEnum*> EnumsByName;
    TArray<void (*)()> Deferred;
    int32 NumProcessed = 0;
    TMap<UClass*, const TCHAR*> PendingPackageNames;
};

struct FDeferredRegistration
{
    explicit FDeferredRegistration(void (*Getter)()) { FClassRegistry::Get().AddDeferredRegistration(Getter); }
};

namespace Registration
{
template <typename T>
void ConstructObject(const FObjectInitializer& Initializer)
{
    void* Memory = Initializer.GetObjectMemory();
    if constexpr (std::is_constructible_v<T, const FObjectInitializer&>) new (Memory) T(Initializer);
    else new (Memory) T();
}

// The name registered for a class: the C++ name without its one-letter prefix.
const TCHAR* StripPrefix(const TCHAR* CppName);
} // namespace Registration

// In the class's source: defines StaticClass and queues the class for start-up.
// Flags are the class's own flags; inherited ones are added by the parent.
#define IMPLEMENT_CLASS_EX(TClass, PackageName, ClassFlags, ConfigName)                                                \
    UClass* TClass::StaticClass()                                                                                      \
    {                                                                                                                  \
        static UClass* Class = nullptr;                                                                                \
        if (!Class)                                                                                                    \
        {                                                                                                              \
            UClass* SuperClass = TClass::Super::StaticClass();                                                         \
            if (!Class)                                                                                                \
            {                                                                                                          \
                Class = FClassRegistry::Get().AllocateClass(TEXT(#TClass), PackageName, SuperClass, sizeof(TClass),    \
                                                            alignof(TClass), &Registration::ConstructObject<TClass>,   \
                                                            ClassFlags, ConfigName);                                   \
                FClassRegistry::Get().BuildClass(Class, &TClass::RegisterReflection);                                  \
            }                                                                                                          \
        }                                                                                                              \
        return Class;                                                                                                  \
    }                                                                                                                  \
    static FDeferredRegistration DeferredClassRegistration_##TClass([] { TClass::StaticClass(); });

#define IMPLEMENT_CLASS(TClass, PackageName) IMPLEMENT_CLASS_EX(TClass, PackageName, EClassFlags::None, nullptr)

// In the structure's source, followed by the body of its field table:
//   IMPLEMENT_STRUCT(FEnemyStats, "/Script/Ostravine") { R.Field("enemyToSpawn", &FEnemyStats::enemyToSpawn); ... }
#define IMPLEMENT_STRUCT(T, PackageName)                                                                               \
    static void RegisterStructFields_##T(TStructRegistrar<T>& R);                                                      \
    UScriptStruct* TStructRegistry<T>::Get()                                                                           \
    {                                                                                                                  \
        /* Made before its fields, so a field type that refers back to this struct finds it. */                        \
        static UScriptStruct* Struct = nullptr;                                                                        \
        if (!Struct)                                                                                                   \
        {                                                                                                              \
            Struct = FClassRegistry::Get().AllocateStruct(TEXT(#T), PackageName, new TCppStructOps<T>());              \
            TStructRegistrar<T> R(Struct);                                                                             \
            RegisterStructFields_##T(R);                                                                               \
        }                                                                                                              \
        return Struct;                                                                                                 \
    }                                                                                                                  \
    static FDeferredRegistration DeferredStructRegistration_##T([] { TStructRegistry<T>::Get(); });                   \
    static void RegisterStructFields_##T(TStructRegistrar<T>& R)

// In the enumeration's source: IMPLEMENT_ENUM(EDamageLevel, "/Script/Ostravine", {{"NONE", 0}, ...});
// the generated "<Type>_MAX" entry is appended.
#define IMPLEMENT_ENUM(E, PackageName, ...) IMPLEMENT_ENUM_NAMED(E, E, PackageName, __VA_ARGS__)

// The same for an enumeration whose C++ spelling is not its registered name
// (ECollisionEnabled::Type registers as "ECollisionEnabled"). Tag makes the registrar's name unique.
#define IMPLEMENT_ENUM_NAMED(E, Tag, PackageName, ...)                                                                 \
    UEnum* TEnumRegistry<E>::Get()                                                                                     \
    {                                                                                                                  \
        static UEnum* Enum = FClassRegistry::Get().BuildEnum(TEXT(#Tag), PackageName, __VA_ARGS__);                    \
        return Enum;                                                                                                   \
    }                                                                                                                  \
    static FDeferredRegistration DeferredEnumRegistration_##Tag([] { TEnumRegistry<E>::Get(); });

// In one source: builds the delegate's signature function in the package. The parameter names
// come from the DECLARE macro.
namespace Registration
{
template <typename D, typename Tuple> struct TDelegateSignatureBuilder;
template <typename D, typename... P> struct TDelegateSignatureBuilder<D, std::tuple<P...>>
{
    // Out is set before the parameters are made, so a parameter type that refers back to this
    // signature (through a class's event property) finds it.
    static void Build(UFunction*& Out, const TCHAR* PackageName)
    {
        Out = AllocateDelegateSignature(PackageName, D::CppName);
        size_t I = 0;
        FinishDelegateSignature(Out, {MakeSignatureParam<P>(D::ParamNames[I++])...});
    }
    template <typename T> static FProperty* MakeSignatureParam(const char* Name)
    {
        FProperty* Prop = PropertyFactory::Create<T>(Name);
        Prop->PropertyFlags = EPropertyFlags::Parm;
        return Prop;
    }
};
template <typename D> struct TDelegateSignatureBuilder<D, void>
{
    static void Build(UFunction*& Out, const TCHAR* PackageName)
    {
        Out = AllocateDelegateSignature(PackageName, D::CppName);
        FinishDelegateSignature(Out, {});
    }
};
template <typename D, typename = void> struct TDelegateParamTypes { using Type = void; };
template <typename D> struct TDelegateParamTypes<D, std::void_t<typename D::FParamTypes>> { using Type = typename D::FParamTypes; };
} // namespace Registration

#define IMPLEMENT_DELEGATE_SIGNATURE(D, PackageName)                                                                   \
    UFunction* D::GetSignature()                                                                                       \
    {                                                                                                                  \
        static UFunction* Signature = nullptr;                                                                         \
        if (!Signature) Registration::TDelegateSignatureBuilder<D, typename Registration::TDelegateParamTypes<D>::Type>::Build(Signature, PackageName); \
        return Signature;                                                                                              \
    }                                                                                                                  \
    static FDeferredRegistration DeferredSignatureRegistration_##D([] { D::GetSignature(); });
