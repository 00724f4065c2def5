#pragma once
// Script classes: classes made at run time from a native or script parent, standing in for the
// project's script subclasses. Content and tests make them the same way:
//
//   FScriptClassBuilder B("BP_Guard", ACharacter::StaticClass());
//   B.Variable<float>("AlertRadius", 1500.f);
//   B.Defaults<ACharacter>([](ACharacter& C) { C.bUseControllerRotationYaw = true; });
//   B.Implement("ReceiveTick", [](FScriptFrame& F, float DeltaSeconds) { ... });
//   B.Function("OnHit", {"Other"}, [](FScriptFrame& F, AActor* Other) { ... });
//   UClass* Guard = B.Build();
//
// Implementations receive the frame first (the object, the function, CallParent) and then the
// event's parameters with exactly the event's types. Overriding a function that is not an event
// is refused.

#include "Platform/Object/Registration.h"

#include <functional>
#include <tuple>

namespace ScriptDetail
{
template <typename T>
struct TLambdaTraits : TLambdaTraits<decltype(&std::remove_cvref_t<T>::operator())>
{};
template <typename C, typename R, typename... A>
struct TLambdaTraits<R (C::*)(FScriptFrame&, A...) const>
{
    using Return = R;
    using Params = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct TLambdaTraits<R (C::*)(FScriptFrame&, A...)>
{
    using Return = R;
    using Params = std::tuple<A...>;
};
template <typename R, typename... A>
struct TLambdaTraits<R (*)(FScriptFrame&, A...)>
{
    using Return = R;
    using Params = std::tuple<A...>;
};

template <typename R, typename Tuple>
struct TBodyAdapter;
template <typename R, typename... A>
struct TBodyAdapter<R, std::tuple<A...>>
{
    template <typename L>
    static FScriptBody Make(L Body)
    {
        return [Body = std::move(Body)](FScriptFrame& Frame) mutable {
            Dispatch::CallWithBlock<R, A...>(
                Frame.Function, Frame.Parms, [&](auto&... Args) -> R { return Body(Frame, Args...); }, std::index_sequence_for<A...>{});
        };
    }
    static void Check(const UFunction* F, const char* Context) { Dispatch::CheckSignatureOf<R, A...>(F, Context); }
    static void BuildParams(UFunction* F, const TArray<FParamName>& Names)
    {
        Registration::BuildParams<R, A...>(F, Names.GetData(), static_cast<size_t>(Names.Num()));
    }
};
} // namespace ScriptDetail

class FScriptClassBuilder
{
public:
    // Makes and registers the class at once, so later steps can refer to it.
    FScriptClassBuilder(FName Name, UClass* Parent);

    UClass* GetClass() const { return Class; }

    // Adds a reflected variable with a default value.
    template <typename T>
    FScriptClassBuilder& Variable(FName Name, T Default = T(), EPropertyFlags Specifiers = PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite)
    {
        FProperty* P = PropertyFactory::Create<T>(Name);
        P->PropertyFlags = Specifiers;
        Class->AddProperty(P);
        Class->ScriptConstructionSteps.Add([P, Default](UObject* Object) { *P->ContainerPtrToValuePtr<T>(Object) = Default; });
        return *this;
    }

    // Sets defaults of inherited properties and components, or adds components, on every new
    // object of this class, after its parent's defaults. Runs during construction, so
    // CreateDefaultSubobject may be called.
    template <typename T>
    FScriptClassBuilder& Defaults(std::function<void(T&)> Step)
    {
        checkf(Class->IsChildOf(T::StaticClass()), "Script class %s: defaults for %s, which it does not derive from", *Class->GetName(),
               *T::StaticClass()->GetName());
        Class->ScriptConstructionSteps.Add([Step = std::move(Step)](UObject* Object) { Step(*static_cast<T*>(Object)); });
        return *this;
    }

    // Implements (or overrides) an event of a parent class. Body: (FScriptFrame&, params...) -> result.
    template <typename L>
    FScriptClassBuilder& Implement(FName EventName, L Body)
    {
        using Traits = ScriptDetail::TLambdaTraits<L>;
        using Adapter = ScriptDetail::TBodyAdapter<typename Traits::Return, typename Traits::Params>;
        UFunction* Overridden = FindOverridable(EventName);
        Adapter::Check(Overridden, "a script implementation");
        UFunction* F = NewOverride(Overridden);
        Adapter::BuildParams(F, ParamNamesOf(Overridden));
        CopyParamFlags(Overridden, F);
        F->ScriptBody = Adapter::Make(std::move(Body));
        return *this;
    }

    // Adds a reflected function (callable by name and bindable to delegates).
    template <typename L>
    FScriptClassBuilder& Function(FName Name, FParamNames Params, L Body, EFunctionFlags Specifiers = FuncSpec::BlueprintCallable)
    {
        using Traits = ScriptDetail::TLambdaTraits<L>;
        using Adapter = ScriptDetail::TBodyAdapter<typename Traits::Return, typename Traits::Params>;
        UFunction* F = NewScriptFunction(Name, Specifiers);
        TArray<FParamName> Names;
        for (const FParamName& P : Params) Names.Add(P);
        Adapter::BuildParams(F, Names);
        F->ScriptBody = Adapter::Make(std::move(Body));
        return *this;
    }

    UClass* Build() { return Class; }

private:
    UFunction* FindOverridable(FName EventName) const;
    UFunction* NewOverride(const UFunction* Overridden);
    UFunction* NewScriptFunction(FName Name, EFunctionFlags Specifiers);
    static TArray<FParamName> ParamNamesOf(const UFunction* F);
    static void CopyParamFlags(const UFunction* From, UFunction* To);

    UClass* Class;
};

// The property named Name that Class sees (its own or inherited), of type T. Fatal when Class
// has none of that name and type.
template <typename T>
FProperty& FindPropertyChecked(const UClass* Class, FName Name)
{
    FProperty* Property = Class->FindPropertyByName(Name);
    checkf(Property && Property->TypeId == GetTypeId<T>(), "%s has no property '%s' of the asked type", *Class->GetName(), *Name.ToString());
    return *Property;
}

// A reflected variable of Object by name (a script variable or a native property), as T. Fatal
// when Object's class has no property of that name and type.
template <typename T>
T& GetPropertyValue(UObject* Object, FName Name)
{
    FProperty& Property = FindPropertyChecked<T>(Object->GetClass(), Name);
    return *Property.ContainerPtrToValuePtr<T>(Object);
}

// A reflected variable by a name fixed in advance, for scripts that read it every frame: Get is
// GetPropertyValue<T>(Object, Name), with the search made once for the last class asked about.
// What the search finds for a class never changes afterwards: classes live for the whole process
// and keep their parent, properties are never removed or renamed, and a property of that name
// can no longer be added to the class or an ancestor below the one found (adding a name the
// class already sees is fatal). The value is read through the property at every call, so a
// class whose layout is relinked still reads the right place. Game thread only.
template <typename T>
class TPropertyByName
{
public:
    explicit TPropertyByName(FName InName) : Name(InName) {}

    FName GetName() const { return Name; }
    T& Get(UObject* Object) const
    {
        const UClass* Class = Object->GetClass();
        if (Class != FoundClass) [[unlikely]]
        {
            Found = &FindPropertyChecked<T>(Class, Name);
            FoundClass = Class;
        }
        return *Found->ContainerPtrToValuePtr<T>(Object);
    }

private:
    FName Name;
    mutable const UClass* FoundClass = nullptr;
    mutable FProperty* Found = nullptr;
};

// Cast<T> for a script that casts at one place every frame: the answer for a class is kept for
// the last class asked, as it depends on the class alone (a class never changes its ancestors and
// lives for the whole process). One per place, so that places casting objects of different
// classes do not undo each other's answer. Game thread only.
template <typename T>
class TCastByClass
{
public:
    T* operator()(UObject* Object) const
    {
        if (!Object) return nullptr;
        const UClass* Class = Object->GetClass();
        if (Class != LastClass) [[unlikely]]
        {
            bLastIsA = Class->IsChildOf(T::StaticClass());
            LastClass = Class;
        }
        return bLastIsA ? static_cast<T*>(Object) : nullptr;
    }
    const T* operator()(const UObject* Object) const { return (*this)(const_cast<UObject*>(Object)); }

private:
    mutable const UClass* LastClass = nullptr;
    mutable bool bLastIsA = false;
};

// Script classes that content registers statically, built (parent first) at start-up or on first lookup.
class FScriptClassRegistry
{
public:
    using FParentGetter = UClass* (*)();
    using FDefine = void (*)(FScriptClassBuilder&);

    static FScriptClassRegistry& Get();
    void Add(FName Name, FParentGetter Parent, FDefine Define);
    // The class, built now if it was not yet; null when no script class has that name.
    UClass* Find(FName Name);
    void BuildAll();

private:
    struct FEntry
    {
        FParentGetter Parent;
        FDefine Define;
        UClass* Built = nullptr;
        bool bBuilding = false;
    };
    TArray<FName> Order;
    TMap<FName, FEntry> Entries;
};

struct FScriptClassRegistrant
{
    FScriptClassRegistrant(const TCHAR* Name, FScriptClassRegistry::FParentGetter Parent, FScriptClassRegistry::FDefine Define)
    {
        FScriptClassRegistry::Get().Add(Name, Parent, Define);
    }
};

// The parent getter for a script parent: GetScriptClass("BP_Base").
UClass* GetScriptClass(FName Name);
