#pragma once
// The event trace (--trace): every raised event and every delegate broadcast, bound or not, as
//
//   Event: <object name>.<event name>(<arguments>)
//
// with the arguments as JSON values in parameter order, separated by ", " (enumerations by entry
// name, objects by name or null; the result of an event is not shown). Lines go through the log's
// raw output, so --quiet silences them on stdout and a log capture sees them.

#include "Platform/Core/CoreMinimal.h"

class UObject;
class UFunction;

// The trace line for a call of Signature on Object with the parameter block Parms.
FString FormatEventTraceLine(const UObject* Object, FName EventName, const UFunction* Signature, const void* Parms);

// Turns the trace on or off for the whole process. Off, nothing is installed: raising an event
// then costs nothing extra.
void SetEventTraceEnabled(bool bEnabled);
