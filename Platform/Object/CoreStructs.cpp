/*
 * Registers the core math and colour structures for reflection and gives nearly all of them a
 * compact JSON form. Each registration body lists named fields, custom JSON hooks or both on the
 * struct object. The plain float structures share one pair of hooks built by SetArrayForm, which
 * passes values through a small float array by way of WriteNumbers and ReadNumbers. FColor and
 * FTransform install their own hooks, and FIntPoint has none. The import hooks parse into locals
 * and write the destination last, so a failed import leaves the old value untouched.
 */
#include "Platform/Object/CoreStructs.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Object/Registration.h"

#include <nlohmann/json.hpp>

namespace
{
// Reads an array of N numbers into Out; false with OutError otherwise.
template <size_t N>
bool ReadNumbers(const FJson& In, float (&Out)[N], const char* What, FString& OutError)
{
    // The array test must come first: an object such as {"X":1,"Y":2,"Z":3} also has size 3 and
    // holds only numbers, so the other two tests would let it through.
    if (!In.is_array() || In.size() != N || !std::all_of(In.begin(), In.end(), [](const FJson& V) { return V.is_number(); }))
    {
        // The message starts with a verb and names no field, so that a caller can put the field
        // name in front, as the transform import does.
        OutError = FString::Printf("expects %s (an array of %d numbers), got %s", What, static_cast<int32>(N), *DescribeJson(In));
        return false;
    }
    for (size_t i = 0; i < N; ++i)
    {
        // A number can still be refused here for not fitting a float. Elements before it are
        // already in Out by then, so callers pass a scratch array and use it only on success. The
        // index reported counts from 0.
        if (!JsonNumberToFloat(In[i], Out[i]))
        {
            OutError = FString::Printf("expects %s (an array of %d numbers), got %s at element %d, which does not fit a float", What,
                                       static_cast<int32>(N), *DescribeJson(In[i]), static_cast<int32>(i));
            return false;
        }
    }
    return true;
}

template <size_t N>
void WriteNumbers(const float (&Values)[N], FJson& Out)
{
    // Whatever Out held is replaced, including the null that Out["location"] creates when the
    // transform export asks for a new key.
    Out = FJson::array();
    for (float V : Values) Out.push_back(FloatToJsonNumber(V));
}

// Installs both hooks for a struct written as N floats. The two converters must agree on element
// order, since nothing else ties a position to a member. What is captured as a bare pointer and
// read at import time, so it must outlive the struct object; the callers pass string literals.
template <typename T, size_t N>
void SetArrayForm(UScriptStruct* S, const char* What, void (*ToFloats)(const T&, float (&)[N]), void (*FromFloats)(T&, const float (&)[N]))
{
    S->CustomExport = [ToFloats](const void* Value, FJson& Out) {
        float F[N];
        ToFloats(*static_cast<const T*>(Value), F);
        WriteNumbers(F, Out);
    };
    S->CustomImport = [FromFloats, What](const FJson& In, void* Value, FString& OutError) {
        float F[N];
        if (!ReadNumbers(In, F, What, OutError)) return false;
        FromFloats(*static_cast<T*>(Value), F);
        return true;
    };
}
} // namespace

IMPLEMENT_STRUCT(FVector, TEXT("/Script/CoreUObject"))
{
    R.Field("X", &FVector::X);
    R.Field("Y", &FVector::Y);
    R.Field("Z", &FVector::Z);
    // T and N are spelled out because they cannot be deduced from lambdas. With them given, the
    // captureless lambdas convert to the function pointers the hooks store; a lambda with a
    // capture would not compile here.
    SetArrayForm<FVector, 3>(
        R.GetStruct(), "a vector",
        [](const FVector& V, float(&F)[3]) {
            F[0] = V.X;
            F[1] = V.Y;
            F[2] = V.Z;
        },
        [](FVector& V, const float(&F)[3]) { V = FVector(F[0], F[1], F[2]); });
}

IMPLEMENT_STRUCT(FVector2D, TEXT("/Script/CoreUObject"))
{
    R.Field("X", &FVector2D::X);
    R.Field("Y", &FVector2D::Y);
    SetArrayForm<FVector2D, 2>(
        R.GetStruct(), "a 2D vector",
        [](const FVector2D& V, float(&F)[2]) {
            F[0] = V.X;
            F[1] = V.Y;
        },
        [](FVector2D& V, const float(&F)[2]) { V = FVector2D(F[0], F[1]); });
}

IMPLEMENT_STRUCT(FVector4, TEXT("/Script/CoreUObject"))
{
    R.Field("X", &FVector4::X);
    R.Field("Y", &FVector4::Y);
    R.Field("Z", &FVector4::Z);
    R.Field("W", &FVector4::W);
    SetArrayForm<FVector4, 4>(
        R.GetStruct(), "a 4D vector",
        [](const FVector4& V, float(&F)[4]) {
            F[0] = V.X;
            F[1] = V.Y;
            F[2] = V.Z;
            F[3] = V.W;
        },
        [](FVector4& V, const float(&F)[4]) { V = FVector4(F[0], F[1], F[2], F[3]); });
}

IMPLEMENT_STRUCT(FRotator, TEXT("/Script/CoreUObject"))
{
    R.Field("Pitch", &FRotator::Pitch);
    R.Field("Yaw", &FRotator::Yaw);
    R.Field("Roll", &FRotator::Roll);
    // The order pitch, yaw, roll is repeated in the "rotation" entry of FTransform below, so a
    // change here needs the same change there.
    SetArrayForm<FRotator, 3>(
        R.GetStruct(), "a rotator [pitch, yaw, roll]",
        [](const FRotator& V, float(&F)[3]) {
            F[0] = V.Pitch;
            F[1] = V.Yaw;
            F[2] = V.Roll;
        },
        [](FRotator& V, const float(&F)[3]) { V = FRotator(F[0], F[1], F[2]); });
}

IMPLEMENT_STRUCT(FQuat, TEXT("/Script/CoreUObject"))
{
    R.Field("X", &FQuat::X);
    R.Field("Y", &FQuat::Y);
    R.Field("Z", &FQuat::Z);
    R.Field("W", &FQuat::W);
    SetArrayForm<FQuat, 4>(
        R.GetStruct(), "a quaternion",
        [](const FQuat& V, float(&F)[4]) {
            F[0] = V.X;
            F[1] = V.Y;
            F[2] = V.Z;
            F[3] = V.W;
        },
        [](FQuat& V, const float(&F)[4]) { V = FQuat(F[0], F[1], F[2], F[3]); });
}

// Registers no named fields, only the JSON hooks, and keeps the channels as integers instead of
// going through floats.
IMPLEMENT_STRUCT(FColor, TEXT("/Script/CoreUObject"))
{
    UScriptStruct* S = R.GetStruct();
    S->CustomExport = [](const void* Value, FJson& Out) {
        const FColor& C = *static_cast<const FColor*>(Value);
        Out = FJson::array({C.R, C.G, C.B, C.A});
    };
    S->CustomImport = [](const FJson& In, void* Value, FString& OutError) {
        // Floating-point numbers are refused even when whole, so 255.0 fails while 255 passes. An
        // unsigned value too big for int64 reads as negative and fails the lower bound. After this
        // check the narrowing to uint8 cannot lose anything.
        const bool bValid = In.is_array() && In.size() == 4 && std::all_of(In.begin(), In.end(), [](const FJson& V) {
                                return (V.is_number_unsigned() || V.is_number_integer()) && V.get<int64>() >= 0 && V.get<int64>() <= 255 &&
                                       !(V.is_number_unsigned() && V.get<uint64>() > 255);
                            });
        if (!bValid)
        {
            OutError = FString::Printf("expects a colour (an array of 4 integers 0-255), got %s", *DescribeJson(In));
            return false;
        }
        *static_cast<FColor*>(Value) = FColor(In[0].get<uint8>(), In[1].get<uint8>(), In[2].get<uint8>(), In[3].get<uint8>());
        return true;
    };
}

IMPLEMENT_STRUCT(FLinearColor, TEXT("/Script/CoreUObject"))
{
    R.Field("R", &FLinearColor::R);
    R.Field("G", &FLinearColor::G);
    R.Field("B", &FLinearColor::B);
    R.Field("A", &FLinearColor::A);
    // Channels are floats with no 0-255 limit, unlike FColor.
    SetArrayForm<FLinearColor, 4>(
        R.GetStruct(), "a linear colour",
        [](const FLinearColor& V, float(&F)[4]) {
            F[0] = V.R;
            F[1] = V.G;
            F[2] = V.B;
            F[3] = V.A;
        },
        [](FLinearColor& V, const float(&F)[4]) { V = FLinearColor(F[0], F[1], F[2], F[3]); });
}

IMPLEMENT_STRUCT(FIntPoint, TEXT("/Script/CoreUObject"))
{
    R.Field("X", &FIntPoint::X);
    R.Field("Y", &FIntPoint::Y);
}

IMPLEMENT_STRUCT(FTransform, TEXT("/Script/CoreUObject"))
{
    R.Field("Rotation", &FTransform::Rotation);
    R.Field("Translation", &FTransform::Translation);
    R.Field("Scale3D", &FTransform::Scale3D);
    UScriptStruct* S = R.GetStruct();
    S->CustomExport = [](const void* Value, FJson& Out) {
        const FTransform& T = *static_cast<const FTransform*>(Value);
        const FRotator Rot = T.Rotator();
        Out = FJson::object();
        WriteNumbers<3>({T.Translation.X, T.Translation.Y, T.Translation.Z}, Out["location"]);
        WriteNumbers<3>({Rot.Pitch, Rot.Yaw, Rot.Roll}, Out["rotation"]);
        WriteNumbers<3>({T.Scale3D.X, T.Scale3D.Y, T.Scale3D.Z}, Out["scale"]);
        // The exact quaternion, so that a saved transform reads back bit-exact.
        WriteNumbers<4>({T.Rotation.X, T.Rotation.Y, T.Rotation.Z, T.Rotation.W}, Out["quat"]);
    };
    S->CustomImport = [](const FJson& In, void* Value, FString& OutError) {
        if (!In.is_object())
        {
            OutError = FString::Printf("expects a transform ({\"location\", \"rotation\", \"scale\"}), got %s", *DescribeJson(In));
            return false;
        }
        // Starts from a default transform, not from the destination's current value, so keys left
        // out of the file reset to their defaults. An empty object therefore imports as a default
        // transform.
        FTransform T;
        for (auto It = In.begin(); It != In.end(); ++It)
        {
            float F3[3];
            float F4[4];
            // Fresh for each key: if still empty in the last branch, no known key matched;
            // otherwise the key matched but its value was bad. A "scale" of [1, 2] gives an error
            // naming the field, followed by "expects a vector (an array of 3 numbers)".
            FString FieldError;
            if (It.key() == "location" && ReadNumbers(It.value(), F3, "a vector", FieldError)) T.Translation = FVector(F3[0], F3[1], F3[2]);
            else if (It.key() == "rotation" && ReadNumbers(It.value(), F3, "a rotator", FieldError))
                T.Rotation = FRotator(F3[0], F3[1], F3[2]).Quaternion();
            else if (It.key() == "scale" && ReadNumbers(It.value(), F3, "a vector", FieldError)) T.Scale3D = FVector(F3[0], F3[1], F3[2]);
            else if (It.key() == "quat" && ReadNumbers(It.value(), F4, "a quaternion", FieldError)) continue;
            else
            {
                OutError = FieldError.IsEmpty() ? FString::Printf("transform has no field %s", *QuoteName(It.key()))
                                                : FString::Printf("field %s %s", *QuoteName(It.key()), *FieldError);
                return false;
            }
        }
        // The loop only checks "quat"; it is applied here so that it overrides "rotation" whatever
        // order the keys come in. A hand-edited "rotation" thus has no effect while "quat" is
        // still present.
        if (In.contains("quat"))
        {
            float F4[4];
            // The result can be ignored because the loop has already read this same value
            // successfully.
            ReadNumbers(In["quat"], F4, "a quaternion", OutError);
            T.Rotation = FQuat(F4[0], F4[1], F4[2], F4[3]);
        }
        *static_cast<FTransform*>(Value) = T;
        return true;
    };
}
