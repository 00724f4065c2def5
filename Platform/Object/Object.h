#pragma once
// UObject: the root of every reflected object. An object has a class, an outer (the object it
// lives in), a name unique within that outer, and flags. Objects are made with NewObject (see
// ObjectGlobals.h), live in the object table, and are freed by the garbage collector at the end of
// a frame once nothing reflected reaches them or once they are destroyed.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/ObjectMacros.h"

class UClass;
class UFunction;
class UWorld;
class FObjectInitializer;

class UObject
{
    DECLARE_ROOT_CLASS(UObject)

public:
    // Both constructors take identity (class, outer, name, flags) from the initializer that
    // NewObject set up; a class constructs either way.
    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    // --- identity ---
    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    // "Outer.Outer.Name", outermost first.
    FString GetPathName() const;
    // Index in the object table; stable for the object's life, reused after it is freed.
    int32 GetUniqueID() const { return InternalIndex; }
    // The first outer (or this) of the given class, or null.
    UObject* GetTypedOuter(const UClass* Class) const;
    template <typename T>
    T* GetTypedOuter() const
    {
        return static_cast<T*>(GetTypedOuter(T::StaticClass()));
    }

    // The name the trace shows. An object that is a trace owner (an actor), or that has none among
    // its outers, shows its name; any other object is a sub-object and shows
    // "<owner name>.<name>", the owner being the nearest trace owner among its outers (a component,
    // a mesh's animation instance, any object an actor made within itself: "Pawn_2.Anim_0").
    FString GetTraceName() const;
    // Whether the trace shows this object by its own name and names the objects within it after it.
    virtual bool IsTraceOwner() const { return false; }

    // Renames within the outer; false (and no change) when the name is None or taken.
    bool Rename(FName NewName);

    // --- flags ---
    EObjectFlags GetFlags() const { return ObjectFlags; }
    bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
    // Both keep the object table's copy of the flags current.
    void SetFlags(EObjectFlags Flags);
    void ClearFlags(EObjectFlags Flags);
    // Class default objects and archetypes are templates, not live objects.
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
    // Keeps this object alive whatever references it, until RemoveFromRoot.
    void AddToRoot() { SetFlags(RF_RootSet); }
    void RemoveFromRoot() { ClearFlags(RF_RootSet); }
    bool IsRooted() const { return HasAnyFlags(RF_RootSet); }
    // Destroyed objects are treated as gone at once; their memory is freed by the next collection.
    bool IsPendingKill() const { return HasAnyFlags(RF_BeginDestroyed); }
    void MarkPendingKill()
    {
        if (!IsPendingKill()) ++NumMarkedPendingKill;
        SetFlags(RF_BeginDestroyed);
    }
    // How many objects have been destroyed (marked pending kill) since the program started; a
    // frame whose count moved had something destroyed.
    static uint64 GetNumMarkedPendingKill() { return NumMarkedPendingKill; }

    // --- class ---
    bool IsA(const UClass* SomeBase) const;
    template <typename T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }

    // The world this object lives in, found through its outers; null outside a world.
    virtual UWorld* GetWorld() const;

    // --- reflection and dispatch ---
    // The function of that name on this object's class (a script override where there is one), or null.
    UFunction* FindFunction(FName Name) const;
    UFunction* FindFunctionChecked(FName Name) const;
    // Runs a reflected function with a parameter block laid out for it: a script body if the
    // function has one, else its native body, else nothing (the block's result stays zeroed).
    // RaiseEvent does not call it for an event with neither body while the trace is off.
    virtual void ProcessEvent(UFunction* Function, void* Parms);

    // Called after construction, script defaults and script variables are in place.
    virtual void PostInitProperties() {}
    // Called once, just before the object's memory is freed.
    virtual void BeginDestroy() {}

    // Makes a component or other sub-object owned by this object; only valid while this object
    // is being constructed (constructors and script defaults).
    UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, bool bTransient = false);
    template <typename T>
    T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass(), bTransient));
    }

private:
    friend class FObjectTable;
    friend class FGarbageCollector;
    friend UObject* StaticConstructObject(UClass*, UObject*, FName, EObjectFlags);

    void InitFromInitializer(const FObjectInitializer& Initializer);

    UClass* ClassPrivate;
    UObject* OuterPrivate;
    FName NamePrivate;
    EObjectFlags ObjectFlags;
    int32 InternalIndex;

    static inline uint64 NumMarkedPendingKill = 0;
};

// True for a live object: not null and not destroyed.
inline bool IsValid(const UObject* Object) { return Object != nullptr && !Object->IsPendingKill(); }
