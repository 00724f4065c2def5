/*
 * Ends the program on a failed assertion and reports a failed ensure through the log. Array range
 * failures take the assertion path too, so they exit the same way.
 */
#include "Platform/Core/Assert.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
int32 GEnsureReportCount = 0;
} // namespace

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::PrintfV(Format, Args);
    va_end(Args);
    // Flushed first because _Exit, used below, need not flush streams; it also skips destructors
    // and exit handlers.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line, Message.IsEmpty() ? "" : "\n", *Message);
    std::fflush(stderr);
    std::_Exit(1);
}

bool FDebug::EnsureFailed(bool& bSiteReported, const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
    if (bSiteReported) return false;
    // Set before logging, so a repeat from the same site returns early. Ten failures at one site
    // add 1 to the count.
    bSiteReported = true;
    ++GEnsureReportCount;
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::PrintfV(Format, Args);
    va_end(Args);
    UE_LOG(LogOutputDevice, Error, "Ensure condition failed: %s [File:%s] [Line: %d]%s%s", Expr, File, Line, Message.IsEmpty() ? "" : " ", *Message);
    return false;
}

int32 FDebug::GetEnsureReportCount() { return GEnsureReportCount; }

void OnArrayIndexOutOfBounds(int32 Index, int32 Num)
{
    FDebug::AssertFailed("IsValidIndex(Index)", __FILE__, __LINE__, "Array index out of bounds: %d from an array of size %d", Index, Num);
}
