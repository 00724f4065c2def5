#pragma once
// Colours: FColor is 8 bits per channel (sRGB), FLinearColor is floating point.

#include "Platform/Core/Vector.h"

struct FColor
{
    uint8 R = 0, G = 0, B = 0, A = 0;
    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}
    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    static const FColor White, Black, Red, Green, Blue, Yellow, Cyan, Magenta, Orange;
    FString ToString() const;
};

struct FLinearColor
{
    float R = 0.f, G = 0.f, B = 0.f, A = 0.f;
    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    constexpr explicit FLinearColor(const FVector4& V) : R(V.X), G(V.Y), B(V.Z), A(V.W) {}
    // Channel / 255, no gamma conversion.
    constexpr explicit FLinearColor(const FColor& C) : R(C.R / 255.f), G(C.G / 255.f), B(C.B / 255.f), A(C.A / 255.f) {}
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const;
    // Each channel clamped to [0, 1] and scaled to 0..255, rounded; no gamma conversion.
    FColor ToFColor(bool bSRGB = false) const;
    static const FLinearColor White, Black, Red, Green, Blue, Yellow, Transparent;
};
