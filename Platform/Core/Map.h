/*
 * Keeps the pairs in a dense array and, beside it, a hash index from key to array position.
 * Lookups go through the index and then into the array, while iteration walks the array alone.
 * Adding and removing must change both together, because each index entry has to name the slot
 * that holds its key.
 */
#pragma once
// TMap: key to value, iterated in insertion order (removal keeps the order of the rest), so that
// anything printed from a map is deterministic. Keys need GetTypeHash and ==.

#include "Platform/Core/Array.h"
#include "Platform/Core/CoreTypes.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>

// Cut to 32 bits, so two wide integers may share a hash. That costs only a comparison, since the
// index still tests keys with ==.
template <typename T>
inline auto GetTypeHash(const T& Value) -> std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32>
{
    return static_cast<uint32>(std::hash<T>{}(Value));
}
template <typename T>
inline uint32 GetTypeHash(T* Ptr)
{
    return static_cast<uint32>(std::hash<T*>{}(Ptr));
}

template <typename KeyType, typename ValueType>
struct TPair
{
    // Must not be changed through a mutable iterator: the index would still file the pair under
    // the old key.
    KeyType Key;
    ValueType Value;
};

template <typename KeyType, typename ValueType>
class TMap
{
    struct FHasher
    {
        size_t operator()(const KeyType& K) const { return GetTypeHash(K); }
    };

public:
    using PairType = TPair<KeyType, ValueType>;

    int32 Num() const { return Pairs.Num(); }
    bool IsEmpty() const { return Pairs.IsEmpty(); }

    // Sets the value for Key (replacing an existing one); returns a reference to the stored value.
    ValueType& Add(const KeyType& Key, const ValueType& Value = ValueType())
    {
        // A known key keeps its place in the order: adding A, B and then A again still iterates as
        // A, B.
        if (ValueType* Existing = Find(Key))
        {
            *Existing = Value;
            return *Existing;
        }
        // Num() is read before the pair is appended, so it is the slot the pair will take: in a
        // map of three, slot 3.
        Index.emplace(Key, Pairs.Num());
        return Pairs[Pairs.Add(PairType{Key, Value})].Value;
    }
    ValueType& Emplace(const KeyType& Key, ValueType Value) { return Add(Key, std::move(Value)); }
    ValueType& FindOrAdd(const KeyType& Key)
    {
        if (ValueType* Existing = Find(Key)) return *Existing;
        return Add(Key);
    }
    // The value for Key, or null when absent; valid until the map changes.
    ValueType* Find(const KeyType& Key)
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    const ValueType* Find(const KeyType& Key) const
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    // Returns a copy, so an absent key looks the same as a stored default value; use Find or
    // Contains to tell them apart.
    ValueType FindRef(const KeyType& Key) const
    {
        const ValueType* V = Find(Key);
        return V ? *V : ValueType();
    }
    ValueType& FindChecked(const KeyType& Key)
    {
        ValueType* V = Find(Key);
        check(V != nullptr);
        return *V;
    }
    const ValueType& FindChecked(const KeyType& Key) const
    {
        const ValueType* V = Find(Key);
        check(V != nullptr);
        return *V;
    }
    bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }
    // Unlike std::unordered_map, indexing never inserts; the key must already be present.
    ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
    const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

    // Removes Key; returns 1 if it was present, else 0.
    int32 Remove(const KeyType& Key)
    {
        auto It = Index.find(Key);
        if (It == Index.end()) return 0;
        // Copied out first, because the erase invalidates It.
        const int32 At = It->second;
        Index.erase(It);
        Pairs.RemoveAt(At);
        // The pairs after the gap moved down one slot, so their entries follow: removing slot 1 of
        // four turns 2 and 3 into 1 and 2. This visits the whole index, so removal takes time
        // proportional to the map's size.
        for (auto& Entry : Index)
            if (Entry.second > At) --Entry.second;
        return 1;
    }
    void Empty()
    {
        Pairs.Empty();
        Index.clear();
    }
    void Reset() { Empty(); }
    void GenerateKeyArray(TArray<KeyType>& Out) const
    {
        Out.Empty();
        for (const PairType& P : Pairs) Out.Add(P.Key);
    }
    void GenerateValueArray(TArray<ValueType>& Out) const
    {
        Out.Empty();
        for (const PairType& P : Pairs) Out.Add(P.Value);
    }

    PairType* begin() { return Pairs.begin(); }
    PairType* end() { return Pairs.end(); }
    const PairType* begin() const { return Pairs.begin(); }
    const PairType* end() const { return Pairs.end(); }

private:
    TArray<PairType> Pairs;
    std::unordered_map<KeyType, int32, FHasher> Index;
};
