#pragma once
// UFunction: a reflected function, and how a native or script body is called.

#include "Platform/Object/Struct.h"

#include <functional>

class UObject;
class UClass;
class UFunction;
struct FScriptFrame;

// How a native function is called: reads the arguments from the block, calls, writes the result.
using FNativeInvoker = void (*)(const UFunction* Function, UObject* Object, void* Parms);
using FScriptBody = std::function<void(FScriptFrame& Frame)>;

enum class EFunctionKind : uint8
{
    Native,      // a plain native function
    Static,      // a static native function
    NativeEvent, // an event with a native body a script may override
    ScriptEvent, // an event only scripts implement
    Signature,   // a delegate signature
    Script,      // a function a script class adds
};

// A reflected function: its parameters are its properties, in order, return value last.
class UFunction : public UStruct
{
public:
    EFunctionFlags FunctionFlags = EFunctionFlags::None;
    EFunctionKind Kind = EFunctionKind::Native;
    EMemberAccess Access = EMemberAccess::Public;
    // The class that declares it (null for a delegate signature, whose outer is its package).
    UClass* OwnerClass = nullptr;
    // For a script override: the function it overrides (script or native), else null.
    UFunction* SuperFunction = nullptr;

    // Offsets into the parameter block, one per parameter, return value last.
    TArray<int32> ParamOffsets;
    int32 NumParms = 0;
    int32 ReturnValueOffset = -1;
    FProperty* ReturnProperty = nullptr;

    FNativeInvoker Invoker = nullptr;
    alignas(16) uint8 NativeStorage[32] = {};
    FScriptBody ScriptBody;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return EnumHasAnyFlags(FunctionFlags, Flags); }
    int32 GetParmsSize() const { return PropertiesSize; }
    // The block-visible parameter of that name ("ReturnValue" for the result), or null.
    FProperty* FindParam(FName ParamName) const;
    bool IsEvent() const { return HasAnyFunctionFlags(EFunctionFlags::Event); }
    // The parameters (and the return value last) in order.
    const TArray<FProperty*>& GetParams() const { return OwnProperties; }
    // Same number of parameters, each of the same type and passing form, and the same result.
    bool IsSignatureCompatibleWith(const UFunction* Other) const;
    // "Actor.ReceiveBeginPlay" or "Package.Signature".
    FString GetQualifiedName() const;
};
