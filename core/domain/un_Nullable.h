#pragma once
// TNullable<T>: a value that may be absent.
#include "un_Exceptions.h"

// The marker of "no value": TNullable<T>::Null.
struct TNullMarker {};

template <class T> class TNullable {
public:
    static constexpr TNullMarker Null{};
    TNullable() = default;
    TNullable(const T& AValue) : FHasValue(true), FValue(AValue) {}
    TNullable(TNullMarker) {}

    static TNullable Create(const T& AValue) { return TNullable(AValue); }
    void Clear() { FHasValue = false; FValue = T{}; }
    bool IsNull() const { return !FHasValue; }
    bool HasValue() const { return FHasValue; }

    // The value; "Variable has no value" when there is none.
    const T& Value() const
    {
        if (!FHasValue)
            throw EOrvoException(QStringLiteral("Variable has no value"));
        return FValue;
    }
    explicit operator T() const { return Value(); }
    // The value, or T's zero value when there is none.
    T ValueOrDefault() const { return FHasValue ? FValue : T{}; }

    TNullable& operator=(const T& AValue) { FHasValue = true; FValue = AValue; return *this; }
    TNullable& operator=(TNullMarker) { Clear(); return *this; }

    friend bool operator==(const TNullable& a, const TNullable& b)
    {
        if (a.FHasValue != b.FHasValue)
            return false;
        return !a.FHasValue || a.FValue == b.FValue;
    }

private:
    bool FHasValue = false;
    T FValue{};
};
