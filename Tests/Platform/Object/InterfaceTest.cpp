/*
 * Checks an interface made of two halves: a reflected class derived from UInterface that names it,
 * and a plain C++ class that carries its virtual functions. An implementer inherits the plain
 * class as a second base and registers the reflected one, which is the class that
 * ImplementsInterface is asked about. The tests look at the reflected name and flags first, then
 * at queries and casts on an implementer, its child and an unrelated class.
 */
#include "Platform/Object/Interface.h"
#include "Platform/Object/CoreUObject.h"

#include <gtest/gtest.h>

namespace
{
class UGreeterInterface : public UInterface
{
    DECLARE_CLASS(UGreeterInterface, UInterface)

public:
    UGreeterInterface() = default;
};

// Has no DECLARE_CLASS and so no StaticClass of its own; UGreeterInterface takes its place
// wherever reflection needs a class.
class IGreeterInterface
{
public:
    virtual ~IGreeterInterface() = default;
    virtual FString Greet() const { return "hello"; }
};

// A native class that implements the interface after its UObject base.
class UInterfaceTestGreeter : public UObject, public IGreeterInterface
{
    DECLARE_CLASS(UInterfaceTestGreeter, UObject)

public:
    UInterfaceTestGreeter() = default;
    FString Greet() const override { return "hello from " + GetName(); }
    int32 Value = 0;
};

class UInterfaceTestGreeterChild : public UInterfaceTestGreeter
{
    DECLARE_CLASS(UInterfaceTestGreeterChild, UInterfaceTestGreeter)

public:
    UInterfaceTestGreeterChild() = default;
};

class UInterfaceTestPlain : public UObject
{
    DECLARE_CLASS(UInterfaceTestPlain, UObject)

public:
    UInterfaceTestPlain() = default;
};
} // namespace

IMPLEMENT_CLASS_EX(UGreeterInterface, TEXT("/Script/InterfaceTests"), CLASS_InterfaceFlags, nullptr)
void UGreeterInterface::RegisterReflection(FClassRegistrar& R) {}
IMPLEMENT_CLASS(UInterfaceTestGreeter, TEXT("/Script/InterfaceTests"))
void UInterfaceTestGreeter::RegisterReflection(FClassRegistrar& R)
{
    // Registered on the parent only. The child's RegisterReflection is empty, yet the tests expect
    // it to count as an implementer, so the lookup has to take in parent classes.
    R.Interface(UGreeterInterface::StaticClass());
    R.Property("Value", &UInterfaceTestGreeter::Value, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}
IMPLEMENT_CLASS(UInterfaceTestGreeterChild, TEXT("/Script/InterfaceTests"))
void UInterfaceTestGreeterChild::RegisterReflection(FClassRegistrar& R) {}
IMPLEMENT_CLASS(UInterfaceTestPlain, TEXT("/Script/InterfaceTests"))
void UInterfaceTestPlain::RegisterReflection(FClassRegistrar& R) {}

TEST(Interfaces, AnInterfaceClassIsAnAbstractReflectedName)
{
    UClass* Interface = UGreeterInterface::StaticClass();
    EXPECT_EQ(Interface->GetName(), FString("GreeterInterface"));
    EXPECT_TRUE(Interface->HasAnyClassFlags(EClassFlags::Interface));
    EXPECT_TRUE(Interface->HasAnyClassFlags(EClassFlags::Abstract));
    EXPECT_TRUE(Interface->IsChildOf(UInterface::StaticClass()));
    EXPECT_EQ(FClassRegistry::Get().FindClass("Interface"), UInterface::StaticClass());
}

TEST(Interfaces, ImplementersAndTheirChildrenAreFoundByClassAndByCast)
{
    EXPECT_TRUE(UInterfaceTestGreeter::StaticClass()->ImplementsInterface(UGreeterInterface::StaticClass()));
    EXPECT_TRUE(UInterfaceTestGreeterChild::StaticClass()->ImplementsInterface(UGreeterInterface::StaticClass()));
    EXPECT_FALSE(UInterfaceTestPlain::StaticClass()->ImplementsInterface(UGreeterInterface::StaticClass()));

    // Held as a plain UObject*, so the cast has to work from the object's real class to reach a
    // base that UObject itself does not have.
    UObject* Greeter = NewObject<UInterfaceTestGreeterChild>();
    const IGreeterInterface* AsGreeter = Cast<IGreeterInterface>(Greeter);
    ASSERT_NE(AsGreeter, nullptr);
    EXPECT_EQ(AsGreeter->Greet(), "hello from " + Greeter->GetName()) << "calls reach the object's override";
    EXPECT_EQ(Cast<IGreeterInterface>(NewObject<UInterfaceTestPlain>()), nullptr);
    EXPECT_EQ(Cast<IGreeterInterface>(static_cast<UObject*>(nullptr)), nullptr);
    // The UObject half still works as usual with the interface base second.
    auto* Typed = Cast<UInterfaceTestGreeter>(Greeter);
    Typed->Value = 4;
    // Reads back through the registered property, starting from the UObject pointer, what was
    // written through the C++ member; both must agree on where Value lies.
    EXPECT_EQ(*UInterfaceTestGreeter::StaticClass()->FindPropertyByName("Value")->ContainerPtrToValuePtr<int32>(Greeter), 4);
}
