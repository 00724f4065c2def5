#pragma once
// Builds a reflected function's parameters from its C++ signature and the parameter names a
// registration table gives: one property per parameter, in order, the result last.

#include "Platform/Object/PropertyFactory.h"

// A parameter name, optionally with extra flags ({"Rate", EPropertyFlags::ConstParm} for a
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
        else P->PropertyFlags |= EPropertyFlags::OutParm;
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

template <typename Sig>
struct TSignature;
template <typename R, typename... A>
struct TSignature<R(A...)>
{
    static void Build(UFunction* F, FParamNames Names) { BuildParams<R, A...>(F, Names); }
};
} // namespace Registration
