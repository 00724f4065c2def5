#pragma once
// Assertions. `check` stops the program: the message goes to stderr and the process exits with a
// non-zero code. `ensure` reports a failed condition once per call site per run and lets the caller
// go on; it evaluates to the condition, so `if (!ensure(p)) return;` reads naturally.

#include "Platform/Core/CoreTypes.h"

struct FDebug
{
    // Prints "Assertion failed: <expr> [File:<file>] [Line: <line>]" and the message, then exits(1).
    [[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format = nullptr, ...)
        __attribute__((format(printf, 4, 5)));

    // Reports a failed ensure at one call site unless that site has reported already. Always false.
    static bool EnsureFailed(bool& bSiteReported, const char* Expr, const char* File, int32 Line, const char* Format = nullptr, ...)
        __attribute__((format(printf, 5, 6)));

    // How many ensures have been reported in this run (for tests and the host's summary).
    static int32 GetEnsureReportCount();
};

#define UE_SITE_FLAG()                 \
    ([]() -> bool& {                   \
        static bool bReported = false; \
        return bReported;              \
    }())

#define check(Expr)                                          \
    do {                                                     \
        if (!(Expr)) [[unlikely]]                            \
        {                                                    \
            FDebug::AssertFailed(#Expr, __FILE__, __LINE__); \
        }                                                    \
    } while (false)
#define checkf(Expr, Format, ...)                                                   \
    do {                                                                            \
        if (!(Expr)) [[unlikely]]                                                   \
        {                                                                           \
            FDebug::AssertFailed(#Expr, __FILE__, __LINE__, Format, ##__VA_ARGS__); \
        }                                                                           \
    } while (false)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define verify(Expr) check(Expr)

#define ensure(Expr) ((Expr) ? true : FDebug::EnsureFailed(UE_SITE_FLAG(), #Expr, __FILE__, __LINE__))
#define ensureMsgf(Expr, Format, ...) ((Expr) ? true : FDebug::EnsureFailed(UE_SITE_FLAG(), #Expr, __FILE__, __LINE__, Format, ##__VA_ARGS__))
