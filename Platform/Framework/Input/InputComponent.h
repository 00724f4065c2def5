#pragma once
// UInputComponent: the input bindings of an actor (a possessed pawn's, a player controller's).
// An action binding runs a member function when a key mapped to its action goes down or up; an
// axis binding runs a member function every frame with the summed value of the keys mapped to its
// axis (0 when none is held). The player controller's UPlayerInput decides what fires (see
// PlayerInput.h). Bound objects are held weakly: a binding of a destroyed object does nothing.
//
// For the game the bound functions are event entry functions, so a script override of the event
// is what runs.

#include "Platform/Framework/Components/ActorComponent.h"
#include "Platform/Framework/Input/InputCoreTypes.h"

#include <cstring>

// A call of one member function on an object held weakly. Trivially copyable, so firing a
// binding copies it without allocating.
template <typename... ArgTypes>
class TInputHandler
{
public:
    template <typename UserClass>
    void Bind(UserClass* InObject, void (UserClass::*InMethod)(ArgTypes...))
    {
        static_assert(std::is_base_of_v<UObject, UserClass>, "input bindings call member functions of UObject classes");
        static_assert(sizeof(InMethod) <= sizeof(Method), "member function pointer does not fit");
        Object = InObject;
        std::memcpy(Method, &InMethod, sizeof(InMethod));
        Thunk = [](UObject* Target, const unsigned char* Storage, ArgTypes... Args) {
            void (UserClass::*Call)(ArgTypes...);
            std::memcpy(&Call, Storage, sizeof(Call));
            (static_cast<UserClass*>(Target)->*Call)(Args...);
        };
    }
    // The bound object, or null once it is destroyed (or when nothing is bound).
    UObject* GetObject() const { return Object.Get(); }
    // Calls the function; does nothing when the object is gone.
    void Execute(ArgTypes... Args) const
    {
        if (UObject* Target = Object.Get()) Thunk(Target, Method, Args...);
    }

private:
    FWeakObjectPtr Object;
    void (*Thunk)(UObject*, const unsigned char*, ArgTypes...) = nullptr;
    alignas(8) unsigned char Method[16] = {};
};

// What every binding can ask for.
struct FInputBinding
{
    // The keys this binding used are hidden from input components processed after its own
    // (the controller's, when this is the pawn's).
    bool bConsumeInput = true;
    // Runs while the game is paused; other bindings do not run then (their key events are lost).
    bool bExecuteWhenPaused = false;
};

struct FInputActionBinding : FInputBinding
{
    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    TInputHandler<> Handler;
};

struct FInputAxisBinding : FInputBinding
{
    FName AxisName;
    TInputHandler<float> Handler;
    // The value the binding was last run with.
    float AxisValue = 0.f;
};

class UInputComponent : public UActorComponent
{
    DECLARE_CLASS(UInputComponent, UActorComponent)

public:
    UInputComponent() = default;

    // Runs Func(value) every frame with the axis's value. The reference is valid until the next
    // binding is added to this component.
    template <typename UserClass>
    FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, void (UserClass::*Func)(float))
    {
        FInputAxisBinding& Binding = AxisBindings[AxisBindings.AddDefaulted()];
        Binding.AxisName = AxisName;
        Binding.Handler.Bind(Object, Func);
        return Binding;
    }

    // Runs Func() when a key mapped to the action has the event (IE_Pressed or IE_Released). The
    // reference is valid until the next binding is added to this component.
    template <typename UserClass>
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
    {
        FInputActionBinding& Binding = ActionBindings[ActionBindings.AddDefaulted()];
        Binding.ActionName = ActionName;
        Binding.KeyEvent = KeyEvent;
        Binding.Handler.Bind(Object, Func);
        return Binding;
    }

    // The value the axis binding of that name was last run with; 0 when there is none.
    float GetAxisValue(FName AxisName) const;
    bool HasBindings() const { return !ActionBindings.IsEmpty() || !AxisBindings.IsEmpty(); }
    void ClearActionBindings() { ActionBindings.Empty(); }
    void ClearAxisBindings() { AxisBindings.Empty(); }

    // In binding order.
    TArray<FInputActionBinding> ActionBindings;
    TArray<FInputAxisBinding> AxisBindings;
};
