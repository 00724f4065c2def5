/*
 * Stores elements in one aligned heap block described by a pointer, a count and a capacity. Slots
 * below the count hold constructed objects and the slots above it are raw memory, so adding uses
 * placement new and removing calls destructors by hand. Additions go through Emplace or
 * AddDefaulted, and only Grow allocates; it moves the elements to a new block, which invalidates
 * earlier pointers, references and iterators. Removing elements never shrinks the block. Indexing
 * stops the program on a bad index, while the searches report a miss as INDEX_NONE or null.
 */
#pragma once
// TArray: a contiguous, growable array with the engine's operations. Element access is bounds
// checked: an index outside [0, Num()) stops the program with a message naming the index and size.

#include "Platform/Core/Assert.h"
#include "Platform/Core/CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// Declared apart from the template and defined in a source file, so the failure path is not
// repeated for each element type.
[[noreturn]] void OnArrayIndexOutOfBounds(int32 Index, int32 Num);

template <typename T>
class TArray
{
public:
    using ElementType = T;

    TArray() = default;
    TArray(std::initializer_list<T> Init)
    {
        Reserve(static_cast<int32>(Init.size()));
        for (const T& E : Init) Add(E);
    }
    TArray(const T* Ptr, int32 Count)
    {
        Reserve(Count);
        for (int32 i = 0; i < Count; ++i) Add(Ptr[i]);
    }
    // Reserving first means a single allocation: copying 10 elements gets capacity 10, and copying
    // 2 gets 4, the smallest block Grow makes.
    TArray(const TArray& Other)
    {
        Reserve(Other.ArrayNum);
        for (const T& E : Other) Add(E);
    }
    // Takes over the block without touching the elements. The source is left empty with a null
    // pointer, so its destructor frees nothing and it can be filled again.
    TArray(TArray&& Other) noexcept : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
    {
        Other.Data = nullptr;
        Other.ArrayNum = Other.ArrayMax = 0;
    }
    ~TArray()
    {
        // Elements must be destroyed before their memory is released. The delete passes the same
        // alignment as the allocation in Grow, as aligned new requires.
        Empty();
        ::operator delete(Data, std::align_val_t(alignof(T)));
    }

    TArray& operator=(const TArray& Other)
    {
        if (this != &Other)
        {
            // The copy is complete before the swap, so an exception while copying leaves this
            // array as it was. The old elements die with Copy at the end of the block.
            TArray Copy(Other);
            Swap(Copy);
        }
        return *this;
    }
    TArray& operator=(TArray&& Other) noexcept
    {
        if (this != &Other)
        {
            // Going through Moved leaves the source empty, instead of handing it this array's old
            // elements.
            TArray Moved(std::move(Other));
            Swap(Moved);
        }
        return *this;
    }
    TArray& operator=(std::initializer_list<T> Init)
    {
        TArray Copy(Init);
        Swap(Copy);
        return *this;
    }

    // Exchanges only the three fields, so pointers to elements stay valid but now belong to the
    // other array.
    void Swap(TArray& Other) noexcept
    {
        std::swap(Data, Other.Data);
        std::swap(ArrayNum, Other.ArrayNum);
        std::swap(ArrayMax, Other.ArrayMax);
    }

    // --- size ---
    int32 Num() const { return ArrayNum; }
    int32 Max() const { return ArrayMax; }
    bool IsEmpty() const { return ArrayNum == 0; }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
    T* GetData() { return Data; }
    const T* GetData() const { return Data; }
    static constexpr SIZE_T GetTypeSize() { return sizeof(T); }

    // --- access (bounds checked) ---
    T& operator[](int32 Index)
    {
        RangeCheck(Index);
        return Data[Index];
    }
    const T& operator[](int32 Index) const
    {
        RangeCheck(Index);
        return Data[Index];
    }
    // FromEnd counts backwards: in an array of 5, Last() is index 4 and Last(1) is index 3. On an
    // empty array the index is -1, which the range check rejects.
    T& Last(int32 FromEnd = 0) { return (*this)[ArrayNum - 1 - FromEnd]; }
    const T& Last(int32 FromEnd = 0) const { return (*this)[ArrayNum - 1 - FromEnd]; }
    T& Top() { return Last(); }

    // --- adding; each returns the index of the new element ---
    int32 Add(const T& Item) { return Emplace(Item); }
    int32 Add(T&& Item) { return Emplace(std::move(Item)); }
    template <typename... ArgsType>
    int32 Emplace(ArgsType&&... Args)
    {
        if (ArrayNum == ArrayMax)
        {
            // The argument may live inside this array; build it before reallocating.
            T Temp(std::forward<ArgsType>(Args)...);
            Grow(ArrayNum + 1);
            // Temp already holds the value, so it does not matter that Grow has destroyed the old
            // slots.
            new (Data + ArrayNum) T(std::move(Temp));
        }
        else
        {
            // With a spare slot nothing moves, so an argument that refers to an element stays
            // valid and no temporary is needed.
            new (Data + ArrayNum) T(std::forward<ArgsType>(Args)...);
        }
        return ArrayNum++;
    }
    // Adds Item unless an equal element is present; returns the index of the element either way.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }
    // Appends Count value-initialised elements (zero for numbers and pointers).
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 First = ArrayNum;
        Reserve(ArrayNum + Count);
        // The count rises with each construction, so it covers just the elements that exist if a
        // constructor throws.
        for (int32 i = 0; i < Count; ++i) new (Data + ArrayNum++) T();
        return First;
    }
    int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
    void Append(const TArray& Other)
    {
        Reserve(ArrayNum + Other.ArrayNum);
        for (const T& E : Other) Add(E);
    }
    TArray& operator+=(const TArray& Other)
    {
        Append(Other);
        return *this;
    }
    void Insert(const T& Item, int32 Index)
    {
        // Index may equal the count, which makes the insertion an append.
        checkf(Index >= 0 && Index <= ArrayNum, "TArray::Insert index %d outside [0, %d]", Index, ArrayNum);
        Add(Item);
        // The new element was added at the end and is rotated into place: inserting X at 1 in [a,
        // b, c] gives [a, b, c, X], then [a, X, b, c].
        std::rotate(Data + Index, Data + ArrayNum - 1, Data + ArrayNum);
    }
    void Push(const T& Item) { Add(Item); }
    T Pop()
    {
        // Last() runs the range check, so popping an empty array stops the program.
        T Result = std::move(Last());
        RemoveAt(ArrayNum - 1);
        return Result;
    }

    // --- removing ---
    void RemoveAt(int32 Index, int32 Count = 1)
    {
        checkf(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum, "TArray::RemoveAt range [%d, %d) outside an array of %d", Index, Index + Count,
               ArrayNum);
        // Closes the gap by move assignment, keeping the order. RemoveAt(1, 2) on [a, b, c, d, e]
        // moves d and e to slots 1 and 2, then destroys slots 3 and 4.
        std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
        for (int32 i = ArrayNum - Count; i < ArrayNum; ++i) Data[i].~T();
        ArrayNum -= Count;
    }
    void RemoveAtSwap(int32 Index)
    {
        RangeCheck(Index);
        // Constant-time removal that gives up the order: removing index 1 from [a, b, c, d] leaves
        // [a, d, c]. The test avoids moving the last element onto itself.
        if (Index != ArrayNum - 1) Data[Index] = std::move(Data[ArrayNum - 1]);
        RemoveAt(ArrayNum - 1);
    }
    // Removes every element equal to Item; returns how many were removed.
    int32 Remove(const T& Item)
    {
        const T Copy = Item; // Item may be an element of this array
        return RemoveAll([&Copy](const T& E) { return E == Copy; });
    }
    // Removes the first element equal to Item; returns 1 if one was removed, else 0.
    int32 RemoveSingle(const T& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE) return 0;
        RemoveAt(Index);
        return 1;
    }
    template <typename Predicate>
    int32 RemoveAll(Predicate Pred)
    {
        // Survivors keep their order. The tail past NewEnd is still constructed, though with
        // unspecified values, so it must be destroyed: removing 2 from [1, 2, 3, 2] leaves [1, 3]
        // and destroys two slots.
        T* NewEnd = std::remove_if(Data, Data + ArrayNum, Pred);
        const int32 Removed = static_cast<int32>((Data + ArrayNum) - NewEnd);
        for (T* P = NewEnd; P != Data + ArrayNum; ++P) P->~T();
        ArrayNum -= Removed;
        return Removed;
    }
    // Destroys every element; keeps capacity for Slack elements.
    void Empty(int32 Slack = 0)
    {
        // The block itself is kept, so refilling up to the old capacity does not allocate.
        for (int32 i = 0; i < ArrayNum; ++i) Data[i].~T();
        ArrayNum = 0;
        if (Slack > 0) Reserve(Slack);
    }
    void Reset() { Empty(); }
    void SetNum(int32 NewNum)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum) AddDefaulted(NewNum - ArrayNum);
        else if (NewNum < ArrayNum) RemoveAt(NewNum, ArrayNum - NewNum);
    }
    void SetNumZeroed(int32 NewNum) { SetNum(NewNum); }
    void Init(const T& Value, int32 Count)
    {
        Empty();
        for (int32 i = 0; i < Count; ++i) Add(Value);
    }
    void Reserve(int32 Count)
    {
        // A request at or below the current capacity does nothing, so this never shrinks the
        // block.
        if (Count > ArrayMax) Grow(Count);
    }

    // --- searching ---
    int32 Find(const T& Item) const
    {
        for (int32 i = 0; i < ArrayNum; ++i)
            if (Data[i] == Item) return i;
        return INDEX_NONE;
    }
    bool Find(const T& Item, int32& OutIndex) const
    {
        OutIndex = Find(Item);
        return OutIndex != INDEX_NONE;
    }
    int32 FindLast(const T& Item) const
    {
        for (int32 i = ArrayNum - 1; i >= 0; --i)
            if (Data[i] == Item) return i;
        return INDEX_NONE;
    }
    // Needs only an == between the element and the key, so a search by key does not have to build
    // a T.
    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const
    {
        for (int32 i = 0; i < ArrayNum; ++i)
            if (Data[i] == Key) return i;
        return INDEX_NONE;
    }
    template <typename Predicate>
    int32 IndexOfByPredicate(Predicate Pred) const
    {
        for (int32 i = 0; i < ArrayNum; ++i)
            if (Pred(Data[i])) return i;
        return INDEX_NONE;
    }
    template <typename Predicate>
    T* FindByPredicate(Predicate Pred)
    {
        const int32 I = IndexOfByPredicate(Pred);
        // The pointer refers into the block and is valid only until the array grows or elements
        // shift.
        return I == INDEX_NONE ? nullptr : Data + I;
    }
    template <typename Predicate>
    const T* FindByPredicate(Predicate Pred) const
    {
        const int32 I = IndexOfByPredicate(Pred);
        return I == INDEX_NONE ? nullptr : Data + I;
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
    template <typename Predicate>
    bool ContainsByPredicate(Predicate Pred) const
    {
        return IndexOfByPredicate(Pred) != INDEX_NONE;
    }
    template <typename Predicate>
    TArray FilterByPredicate(Predicate Pred) const
    {
        TArray Out;
        for (const T& E : *this)
            if (Pred(E)) Out.Add(E);
        return Out;
    }

    // --- ordering ---
    void Sort() { std::stable_sort(Data, Data + ArrayNum); }
    template <typename Less>
    void Sort(Less Pred)
    {
        // Equal elements keep their relative order, so Sort and StableSort give the same result.
        // Pred must be a strict weak ordering.
        std::stable_sort(Data, Data + ArrayNum, Pred);
    }
    void StableSort() { Sort(); }
    template <typename Less>
    void StableSort(Less Pred)
    {
        Sort(Pred);
    }
    void SwapElements(int32 A, int32 B)
    {
        RangeCheck(A);
        RangeCheck(B);
        std::swap(Data[A], Data[B]);
    }

    friend bool operator==(const TArray& A, const TArray& B)
    {
        if (A.ArrayNum != B.ArrayNum) return false;
        for (int32 i = 0; i < A.ArrayNum; ++i)
            if (!(A.Data[i] == B.Data[i])) return false;
        return true;
    }

    T* begin() { return Data; }
    T* end() { return Data + ArrayNum; }
    const T* begin() const { return Data; }
    const T* end() const { return Data + ArrayNum; }

private:
    void RangeCheck(int32 Index) const
    {
        if (Index < 0 || Index >= ArrayNum) [[unlikely]]
            OnArrayIndexOutOfBounds(Index, ArrayNum);
    }

    void Grow(int32 MinCount)
    {
        // Growing by half keeps repeated adds cheap: capacities run 4, 6, 9, 13. A larger MinCount
        // wins, so reserving 100 from empty allocates exactly 100.
        int32 NewMax = ArrayMax < 4 ? 4 : ArrayMax + ArrayMax / 2;
        if (NewMax < MinCount) NewMax = MinCount;
        T* NewData = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(NewMax), std::align_val_t(alignof(T))));
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            // Each element is moved and its old slot destroyed at once, so the old block holds no
            // live objects when it is freed.
            new (NewData + i) T(std::move(Data[i]));
            Data[i].~T();
        }
        ::operator delete(Data, std::align_val_t(alignof(T)));
        Data = NewData;
        ArrayMax = NewMax;
    }

    T* Data = nullptr;
    // 0 <= ArrayNum <= ArrayMax holds between calls; Data is null while ArrayMax is 0.
    int32 ArrayNum = 0;
    int32 ArrayMax = 0;
};
