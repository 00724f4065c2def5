/*
 * Formats one event call as a line of text and sends it to the log's raw output.
 * SetEventTraceEnabled sets or clears GEventTraceHook and the log's trace flag together.
 */
#include "Platform/Host/EventTrace.h"

#include "Platform/Object/Dispatch.h"

#include <nlohmann/json.hpp>

FString FormatEventTraceLine(const UObject* Object, FName EventName, const UFunction* Signature, const void* Parms)
{
    std::string Line = "Event: ";
    Line += Object ? Object->GetName().ToStdString() : std::string("null");
    Line += '.';
    Line += EventName.ToStdString();
    Line += '(';
    bool bFirst = true;
    for (const FProperty* Param : Signature->GetParams())
    {
        // Skipped before the separator is written, so a return value leaves no stray comma.
        if (Param->HasAnyPropertyFlags(EPropertyFlags::ReturnParm)) continue;
        FJson Value;
        Param->ExportJson(Param->ContainerPtrToValuePtr(Parms), Value, EObjectExport::Name);
        if (!bFirst) Line += ", ";
        // Invalid UTF-8 in an argument is replaced, where the library's default handler would
        // throw.
        Line += Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        bFirst = false;
    }
    Line += ')';
    return FString(std::move(Line));
}

namespace
{
void TraceEvent(const UObject* Object, FName EventName, const UFunction* Signature, const void* Parms)
{
    FLog::EmitRaw(FormatEventTraceLine(Object, EventName, Signature, Parms));
}
} // namespace

void SetEventTraceEnabled(bool bEnabled)
{
    GEventTraceHook = bEnabled ? &TraceEvent : nullptr;
    FLog::SetTraceEnabled(bEnabled);
}
