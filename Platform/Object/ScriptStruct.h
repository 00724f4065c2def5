#pragma once
// UScriptStruct: a reflected native structure, with the operations that construct, copy,
// compare and destroy it.

#include "Platform/Object/Struct.h"

#include <memory>

// How a native structure is constructed, copied, compared and destroyed.
struct ICppStructOps
{
    virtual ~ICppStructOps() = default;
    virtual void Construct(void* Dest) const = 0;
    virtual void Destruct(void* Dest) const = 0;
    virtual void Copy(void* Dest, const void* Src) const = 0;
    virtual bool Identical(const void* A, const void* B) const = 0;
    int32 Size = 0;
    int32 Alignment = 1;
};

template <typename T>
struct TCppStructOps final : ICppStructOps
{
    TCppStructOps()
    {
        Size = sizeof(T);
        Alignment = alignof(T);
    }
    void Construct(void* Dest) const override { new (Dest) T(); }
    void Destruct(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
    void Copy(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
    bool Identical(const void* A, const void* B) const override
    {
        if constexpr (requires(const T& X) { X == X; }) return *static_cast<const T*>(A) == *static_cast<const T*>(B);
        else return false;
    }
};

// A reflected structure ("BlackboardEntry" for FBlackboardEntry).
class UScriptStruct : public UStruct
{
public:
    // The C++ spelling ("FBlackboardEntry").
    FString GetCPPName() const { return CppName; }

    std::unique_ptr<ICppStructOps> Ops;
    FString CppName;
    // Engine structures with a compact form in files (vectors as arrays) set these.
    std::function<void(const void* Value, FJson& Out)> CustomExport;
    std::function<bool(const FJson& In, void* Value, FString& OutError)> CustomImport;
};
