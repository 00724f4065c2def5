#pragma once
// Flags of objects, classes, functions and properties, and the macros that declare a reflected
// class. A class declares itself with DECLARE_CLASS(ThisClass, SuperClass) inside its body and
// defines itself with IMPLEMENT_CLASS(ThisClass, Package, ...) in its source, where its one
// registration function (static void RegisterReflection(FClassRegistrar&)) also lives.

#include "Platform/Core/CoreTypes.h"

#include <type_traits>

#define ENUM_CLASS_FLAGS(Enum)                                                                                                     \
    inline constexpr Enum operator|(Enum A, Enum B) { return static_cast<Enum>(static_cast<uint64>(A) | static_cast<uint64>(B)); } \
    inline constexpr Enum operator&(Enum A, Enum B) { return static_cast<Enum>(static_cast<uint64>(A) & static_cast<uint64>(B)); } \
    inline constexpr Enum operator~(Enum A) { return static_cast<Enum>(~static_cast<uint64>(A)); }                                 \
    inline Enum& operator|=(Enum& A, Enum B) { return A = A | B; }                                                                 \
    inline Enum& operator&=(Enum& A, Enum B) { return A = A & B; }                                                                 \
    inline constexpr bool EnumHasAnyFlags(Enum A, Enum B) { return (static_cast<uint64>(A) & static_cast<uint64>(B)) != 0; }       \
    inline constexpr bool EnumHasAllFlags(Enum A, Enum B) { return (static_cast<uint64>(A) & static_cast<uint64>(B)) == static_cast<uint64>(B); }

enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Public = 1u << 0,
    RF_Standalone = 1u << 1,
    RF_Transient = 1u << 2,
    RF_ClassDefaultObject = 1u << 3,
    RF_ArchetypeObject = 1u << 4,
    RF_DefaultSubObject = 1u << 5,
    RF_BeginDestroyed = 1u << 6, // destroyed: treated as gone by everything that asks; freed at the end of the frame
    RF_FinishDestroyed = 1u << 7,
    RF_RootSet = 1u << 8,     // kept alive by the garbage collector whatever references it
    RF_Unreachable = 1u << 9, // set during a collection on objects about to be freed
    RF_NeedInitialization = 1u << 10,
    RF_ReachableMark = 1u << 11, // internal to a garbage collection
};
inline constexpr EObjectFlags operator|(EObjectFlags A, EObjectFlags B)
{
    return static_cast<EObjectFlags>(static_cast<uint32>(A) | static_cast<uint32>(B));
}
inline constexpr EObjectFlags operator&(EObjectFlags A, EObjectFlags B)
{
    return static_cast<EObjectFlags>(static_cast<uint32>(A) & static_cast<uint32>(B));
}
inline constexpr EObjectFlags operator~(EObjectFlags A) { return static_cast<EObjectFlags>(~static_cast<uint32>(A)); }

enum class EClassFlags : uint64
{
    None = 0,
    Abstract = 1ull << 0,
    Config = 1ull << 1,
    Transient = 1ull << 2,
    Native = 1ull << 3,
    NotPlaceable = 1ull << 4,
    EditInlineNew = 1ull << 5,
    DefaultToInstanced = 1ull << 6,
    Const = 1ull << 7,
    Interface = 1ull << 8,
    Constructed = 1ull << 9, // the engine's mark that the class is built
    Script = 1ull << 10,     // made at run time by a script class builder
    Blueprintable = 1ull << 11,
    MinimalAPI = 1ull << 12,
    RequiredAPI = 1ull << 13,
};
ENUM_CLASS_FLAGS(EClassFlags)

// Class flags that a child inherits from its parent.
inline constexpr EClassFlags CLASS_Inherit = EClassFlags::Transient | EClassFlags::Config | EClassFlags::NotPlaceable | EClassFlags::EditInlineNew |
                                             EClassFlags::DefaultToInstanced | EClassFlags::Const;

enum class EFunctionFlags : uint64
{
    None = 0,
    Final = 1ull << 0,
    Native = 1ull << 1,
    Event = 1ull << 2,
    Static = 1ull << 3,
    Public = 1ull << 4,
    Private = 1ull << 5,
    Protected = 1ull << 6,
    Delegate = 1ull << 7,
    MulticastDelegate = 1ull << 8,
    HasOutParms = 1ull << 9,
    HasDefaults = 1ull << 10,
    BlueprintCallable = 1ull << 11,
    BlueprintEvent = 1ull << 12,
    BlueprintPure = 1ull << 13,
    Const = 1ull << 14,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

enum class EPropertyFlags : uint64
{
    None = 0,
    Edit = 1ull << 0,             // EditAnywhere
    BlueprintVisible = 1ull << 1, // BlueprintReadWrite or BlueprintReadOnly
    BlueprintReadOnly = 1ull << 2,
    BlueprintAssignable = 1ull << 3,
    BlueprintCallable = 1ull << 4,
    EditConst = 1ull << 5, // VisibleAnywhere
    Parm = 1ull << 6,
    OutParm = 1ull << 7,
    ReturnParm = 1ull << 8,
    ConstParm = 1ull << 9,
    ReferenceParm = 1ull << 10,
    ExportObject = 1ull << 11,
    InstancedReference = 1ull << 12,
    Transient = 1ull << 13,
    Config = 1ull << 14,
    SaveGame = 1ull << 15,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

// Specifier spellings as a class's registration writes them.
namespace PropSpec
{
inline constexpr EPropertyFlags None = EPropertyFlags::None;
inline constexpr EPropertyFlags EditAnywhere = EPropertyFlags::Edit;
inline constexpr EPropertyFlags VisibleAnywhere = EPropertyFlags::Edit | EPropertyFlags::EditConst;
inline constexpr EPropertyFlags BlueprintReadWrite = EPropertyFlags::BlueprintVisible;
inline constexpr EPropertyFlags BlueprintReadOnly = EPropertyFlags::BlueprintVisible | EPropertyFlags::BlueprintReadOnly;
inline constexpr EPropertyFlags BlueprintAssignable = EPropertyFlags::BlueprintAssignable;
inline constexpr EPropertyFlags BlueprintCallable = EPropertyFlags::BlueprintCallable;
inline constexpr EPropertyFlags Transient = EPropertyFlags::Transient;
} // namespace PropSpec

namespace FuncSpec
{
inline constexpr EFunctionFlags None = EFunctionFlags::None;
inline constexpr EFunctionFlags BlueprintCallable = EFunctionFlags::BlueprintCallable;
inline constexpr EFunctionFlags BlueprintPure = EFunctionFlags::BlueprintPure | EFunctionFlags::BlueprintCallable;
} // namespace FuncSpec

enum class EMemberAccess : uint8
{
    Public,
    Protected,
    Private,
};

class UClass;
class FClassRegistrar;

// Inside a class body: the class's reflection hooks and its Super alias.
#define DECLARE_CLASS(TClass, TSuperClass)              \
public:                                                 \
    using Super = TSuperClass;                          \
    using ThisClass = TClass;                           \
    static UClass* StaticClass();                       \
    static void RegisterReflection(FClassRegistrar& R); \
                                                        \
private:

// The same for the root class, which has no parent.
#define DECLARE_ROOT_CLASS(TClass)                      \
public:                                                 \
    using ThisClass = TClass;                           \
    static UClass* StaticClass();                       \
    static void RegisterReflection(FClassRegistrar& R); \
                                                        \
private:
