/*
 * Keeps a delegate's list of bindings and runs them on broadcast. AddUnique checks the object, the
 * function and its parameters when binding, but stores only a weak pointer and a name, so both are
 * resolved again at each broadcast. Bindings whose object has died stay in the list until a
 * broadcast meets them and prunes it.
 */
#include "Platform/Object/Delegate.h"

#include "Platform/Object/Registration.h"

DEFINE_LOG_CATEGORY(LogDelegate)

FName ExtractFunctionName(const char* MemberPointerText)
{
    // "&UListener::OnNotify" -> "OnNotify"
    std::string_view Text(MemberPointerText);
    // The last "::" is taken, so any nesting of namespaces and classes is dropped; text without
    // one is kept whole.
    const size_t Colon = Text.rfind("::");
    if (Colon != std::string_view::npos) Text = Text.substr(Colon + 2);
    while (!Text.empty() && (Text.front() == '&' || Text.front() == ' ')) Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
    return FName(Text);
}

// Returns true for a binding that is already present as well; false means it was refused.
// Signature must not be null.
bool FMulticastScriptDelegate::AddUnique(UObject* InObject, FName InFunctionName, const UFunction* Signature)
{
    if (!IsValid(InObject))
    {
        UE_LOG(LogDelegate, Error, "Cannot bind %s to %s: the object is null or destroyed.", *InFunctionName.ToString(), *Signature->GetName());
        return false;
    }
    const UFunction* Function = InObject->FindFunction(InFunctionName);
    if (!Function)
    {
        UE_LOG(LogDelegate, Error, "Cannot bind %s.%s to %s: %s has no reflected function named %s.", *InObject->GetName(),
               *InFunctionName.ToString(), *Signature->GetName(), *InObject->GetClass()->GetName(), *InFunctionName.ToString());
        return false;
    }
    // Every handler receives the parameter block laid out for Signature, so a function with a
    // different layout would misread it.
    if (!Function->IsSignatureCompatibleWith(Signature))
    {
        UE_LOG(LogDelegate, Error, "Cannot bind %s.%s to %s: its parameters do not match the signature.", *InObject->GetName(),
               *InFunctionName.ToString(), *Signature->GetName());
        return false;
    }
    const FScriptDelegate Binding{FWeakObjectPtr(InObject), InFunctionName};
    if (!InvocationList.Contains(Binding)) InvocationList.Add(Binding);
    return true;
}

// A dead binding yields a null object, so it no longer matches its old pointer, but a null
// InObject matches it.
void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
    InvocationList.RemoveAll(
        [InObject, InFunctionName](const FScriptDelegate& D) { return D.GetUObject() == InObject && D.FunctionName == InFunctionName; });
}

void FMulticastScriptDelegate::RemoveAll(const UObject* InObject)
{
    InvocationList.RemoveAll([InObject](const FScriptDelegate& D) { return D.GetUObject() == InObject; });
}

bool FMulticastScriptDelegate::IsBound() const
{
    return InvocationList.ContainsByPredicate([](const FScriptDelegate& D) { return D.IsBound(); });
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
    return InvocationList.ContainsByPredicate(
        [InObject, InFunctionName](const FScriptDelegate& D) { return D.GetUObject() == InObject && D.FunctionName == InFunctionName; });
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parms) const
{
    if (InvocationList.IsEmpty()) return;
    // Over a copy: handlers may bind or unbind while we run.
    const TArray<FScriptDelegate> Bindings = InvocationList;
    bool bSawDead = false;
    for (const FScriptDelegate& Binding : Bindings)
    {
        // Looked up at the binding's turn, so an object that died during an earlier handler is
        // skipped.
        UObject* Object = Binding.GetUObject();
        if (!Object)
        {
            bSawDead = true;
            continue;
        }
        // A name that no longer resolves is passed over silently and its binding stays.
        if (UFunction* Function = Object->FindFunction(Binding.FunctionName)) Object->ProcessEvent(Function, Parms);
    }
    // Prunes the real list rather than the copy, keeping changes made by handlers. InvocationList
    // is mutable to allow this in a const method.
    if (bSawDead) InvocationList.RemoveAll([](const FScriptDelegate& D) { return !D.IsBound(); });
}
