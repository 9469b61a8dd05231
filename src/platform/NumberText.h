#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// Numbers as text in files and settings, independent of the C locale.
// Parsing skips leading blanks, accepts an optional sign and stops at the
// first character that does not belong to the number ("12.5d" reads 12.5).
namespace NumberText {

// Decimal signed 32-bit; clamped to the int range; 0 when no digits.
int32_t parseInt(QByteArrayView text, bool *ok = nullptr);
// Decimal floating point; 0 when no number or when not finite.
double parseDouble(QByteArrayView text, bool *ok = nullptr);

QByteArray formatInt(int64_t value);
// Fixed notation, as printf's "%.Nf" in the C locale (six decimals: "%f").
// A value that is not finite is written as 0.
QByteArray formatFixed(double value, int decimals = 6);

// The same texts written into buf (no allocation); return their length.
inline constexpr int MaxIntText = 20;    // "-9223372036854775808"
inline constexpr int MaxFixedText = 330; // "-1.8e308" in full with 17 decimals
int formatIntTo(int64_t value, char (&buf)[MaxIntText]);
int formatFixedTo(double value, int decimals, char (&buf)[MaxFixedText]);

// Truncation toward zero after clamping to the int range (NaN gives 0).
int32_t truncToInt(double value);

} // namespace NumberText
