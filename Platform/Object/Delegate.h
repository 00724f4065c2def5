#pragma once
// Dynamic multicast delegates: lists of (object, reflected function name) bindings, broadcast
// with a parameter block laid out for the delegate's signature function. Objects are held
// weakly; dead bindings are skipped and dropped. Binding an unreflected function or one whose
// parameters differ from the signature is refused with an error line; binding the same object
// and function twice keeps one binding. A broadcast runs over a copy of the list, in binding order.

#include "Platform/Object/Dispatch.h"
#include "Platform/Object/WeakObjectPtr.h"

class FProperty;

DECLARE_LOG_CATEGORY_EXTERN(LogDelegate, Log, All)

struct FScriptDelegate
{
    FWeakObjectPtr Object;
    FName FunctionName;

    UObject* GetUObject() const { return Object.Get(); }
    bool IsBound() const { return Object.Get() != nullptr; }
    bool operator==(const FScriptDelegate& O) const { return Object == O.Object && FunctionName == O.FunctionName; }
};

class FMulticastScriptDelegate
{
public:
    // Binds Function of Object, checked against Signature. False (and an error line) when refused.
    bool AddUnique(UObject* InObject, FName InFunctionName, const UFunction* Signature);
    void Remove(const UObject* InObject, FName InFunctionName);
    void RemoveAll(const UObject* InObject);
    void Clear() { InvocationList.Empty(); }
    // True when at least one binding's object is alive.
    bool IsBound() const;
    bool Contains(const UObject* InObject, FName InFunctionName) const;
    const TArray<FScriptDelegate>& GetBindings() const { return InvocationList; }

    // Runs every live binding with Parms (a block laid out for the signature).
    void ProcessMulticastDelegate(void* Parms) const;

    // Set by the object that holds this delegate as a reflected property (for the trace).
    const UObject* OwnerObject = nullptr;
    FName OwnerPropertyName;

protected:
    mutable TArray<FScriptDelegate> InvocationList;
};

// Derives the function name from the text of a member pointer expression ("&UListener::OnNotify").
FName ExtractFunctionName(const char* MemberPointerText);

template <typename DerivedType, typename... ParamTypes>
class TDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
    bool __Internal_AddDynamic(UObject* InObject, FName InFunctionName) { return AddUnique(InObject, InFunctionName, DerivedType::GetSignature()); }
    void __Internal_RemoveDynamic(UObject* InObject, FName InFunctionName) { Remove(InObject, InFunctionName); }
    bool __Internal_IsAlreadyBound(UObject* InObject, FName InFunctionName) const { return Contains(InObject, InFunctionName); }

    // Broadcasts to every live binding; with none bound it does nothing but trace.
    void Broadcast(ParamTypes... Params) const
    {
        const UFunction* Signature = DerivedType::GetSignature();
        Dispatch::CallTyped<void, ParamTypes...>(
            Signature,
            [this, Signature](void* Parms) {
                if (FTrace::IsEnabled()) [[unlikely]]
                    Dispatch::TraceCall(OwnerObject, OwnerPropertyName, Signature, Parms);
                ProcessMulticastDelegate(Parms);
            },
            std::index_sequence_for<ParamTypes...>{}, Params...);
    }
};

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, ExtractFunctionName(#FuncName))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, ExtractFunctionName(#FuncName))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, ExtractFunctionName(#FuncName))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, ExtractFunctionName(#FuncName))

// Builds (once) the signature function of a delegate type: "<Name without F>__DelegateSignature"
// in Package, one parameter per type, by value.
UFunction* AllocateDelegateSignature(const TCHAR* PackageName, const TCHAR* TypeName);
void FinishDelegateSignature(UFunction* Signature, std::initializer_list<FProperty*> Params);

// Declares a delegate type. Its signature is defined in one source file with
// IMPLEMENT_DELEGATE_SIGNATURE(Type, "/Script/Package", ...parameter names).
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name)         \
    struct Name : public TDynamicMulticastDelegate<Name> \
    {                                                    \
        static UFunction* GetSignature();                \
        static constexpr const char* CppName = #Name;    \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) \
    struct Name : public TDynamicMulticastDelegate<Name, T1>      \
    {                                                             \
        static UFunction* GetSignature();                         \
        static constexpr const char* CppName = #Name;             \
        using FParamTypes = std::tuple<T1>;                       \
        static constexpr const char* ParamNames[] = {#N1};        \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
    struct Name : public TDynamicMulticastDelegate<Name, T1, T2>           \
    {                                                                      \
        static UFunction* GetSignature();                                  \
        static constexpr const char* CppName = #Name;                      \
        using FParamTypes = std::tuple<T1, T2>;                            \
        static constexpr const char* ParamNames[] = {#N1, #N2};            \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
    struct Name : public TDynamicMulticastDelegate<Name, T1, T2, T3>                 \
    {                                                                                \
        static UFunction* GetSignature();                                            \
        static constexpr const char* CppName = #Name;                                \
        using FParamTypes = std::tuple<T1, T2, T3>;                                  \
        static constexpr const char* ParamNames[] = {#N1, #N2, #N3};                 \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
    struct Name : public TDynamicMulticastDelegate<Name, T1, T2, T3, T4>                    \
    {                                                                                       \
        static UFunction* GetSignature();                                                   \
        static constexpr const char* CppName = #Name;                                       \
        using FParamTypes = std::tuple<T1, T2, T3, T4>;                                     \
        static constexpr const char* ParamNames[] = {#N1, #N2, #N3, #N4};                   \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
    struct Name : public TDynamicMulticastDelegate<Name, T1, T2, T3, T4, T5>                        \
    {                                                                                               \
        static UFunction* GetSignature();                                                           \
        static constexpr const char* CppName = #Name;                                               \
        using FParamTypes = std::tuple<T1, T2, T3, T4, T5>;                                         \
        static constexpr const char* ParamNames[] = {#N1, #N2, #N3, #N4, #N5};                      \
    };
