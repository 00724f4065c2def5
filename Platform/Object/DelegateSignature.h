#pragma once
// The signature function of a dynamic multicast delegate, built in its package from the
// parameter types and names of its DECLARE macro (IMPLEMENT_DELEGATE_SIGNATURE).

#include "Platform/Object/FunctionSignature.h"

// In one source: builds the delegate's signature function in the package. The parameter names
// come from the DECLARE macro.
namespace Registration
{
template <typename D, typename Tuple>
struct TDelegateSignatureBuilder;
template <typename D, typename... P>
struct TDelegateSignatureBuilder<D, std::tuple<P...>>
{
    // Out is set before the parameters are made, so a parameter type that refers back to this
    // signature (through a class's event property) finds it.
    static void Build(UFunction*& Out, const TCHAR* PackageName)
    {
        Out = AllocateDelegateSignature(PackageName, D::CppName);
        size_t I = 0;
        FinishDelegateSignature(Out, {MakeSignatureParam<P>(D::ParamNames[I++])...});
    }
    template <typename T>
    static FProperty* MakeSignatureParam(const char* Name)
    {
        FProperty* Prop = PropertyFactory::Create<T>(Name);
        Prop->PropertyFlags = EPropertyFlags::Parm;
        return Prop;
    }
};
template <typename D>
struct TDelegateSignatureBuilder<D, void>
{
    static void Build(UFunction*& Out, const TCHAR* PackageName)
    {
        Out = AllocateDelegateSignature(PackageName, D::CppName);
        FinishDelegateSignature(Out, {});
    }
};
template <typename D, typename = void>
struct TDelegateParamTypes
{
    using Type = void;
};
template <typename D>
struct TDelegateParamTypes<D, std::void_t<typename D::FParamTypes>>
{
    using Type = typename D::FParamTypes;
};
} // namespace Registration

#define IMPLEMENT_DELEGATE_SIGNATURE(D, PackageName)                                                                                        \
    UFunction* D::GetSignature()                                                                                                            \
    {                                                                                                                                       \
        static UFunction* Signature = nullptr;                                                                                              \
        if (!Signature)                                                                                                                     \
            Registration::TDelegateSignatureBuilder<D, typename Registration::TDelegateParamTypes<D>::Type>::Build(Signature, PackageName); \
        return Signature;                                                                                                                   \
    }                                                                                                                                       \
    static FDeferredRegistration DeferredSignatureRegistration_##D([] { D::GetSignature(); });
