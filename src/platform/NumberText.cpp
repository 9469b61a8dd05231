/*
 * Converts numbers to and from the byte texts of files and settings with <charconv>, so the C
 * locale never applies. Parsing moves a pointer past blanks and one sign, then reads digits, and
 * applies the sign to the magnitude at the end. Formatting writes into fixed stack buffers sized
 * for the longest text, and the QByteArray forms wrap those.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

// Only spaces and tabs count as blanks, not line breaks; an all-blank text returns end.
const char *skipBlanks(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

} // namespace

int32_t parseInt(QByteArrayView text, bool *ok)
{
    const char *p = skipBlanks(text.data(), text.data() + text.size());
    const char *end = text.data() + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    bool digits = false;
    while (p < end && *p >= '0' && *p <= '9') {
        digits = true;
        // Digits stop accumulating once value passes INT32_MAX + 1, so the int64 never overflows
        // but stays above the clamp: "99999999999" stops at 9999999999 and clamps to INT32_MAX.
        // The + 1 keeps "-2147483648" exact after negation.
        if (value <= int64_t(std::numeric_limits<int32_t>::max()) + 1)
            value = value * 10 + (*p - '0');
        ++p;
    }
    // ok tells only whether a digit was seen: a clamped value is still ok, and a lone sign gives 0
    // with ok false.
    if (ok)
        *ok = digits;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

double parseDouble(QByteArrayView text, bool *ok)
{
    const char *end = text.data() + text.size();
    const char *p = skipBlanks(text.data(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would also take "inf" and "nan"; only plain numbers count here.
    if (p >= end || !((*p >= '0' && *p <= '9') || *p == '.')) {
        // A second sign, as in "--5", or a word such as "inf" ends here.
        if (ok)
            *ok = false;
        return 0.0;
    }
    // Most stored numbers are short fixed-point texts ("%f"): their digits
    // make an exact integer below 2^53 and their decimals an exact power of
    // ten, so one division gives the correctly rounded value from_chars
    // would. Anything longer, or with an exponent, takes from_chars.
    {
        uint64_t digits = 0;
        int count = 0, decimals = 0;
        const char *q = p;
        // count caps at 16 digits across both parts, so digits stays below 10^16 and decimals
        // indexes kPowers[0..16]; "12.5" gives 125 / 1e1 = 12.5.
        while (q < end && *q >= '0' && *q <= '9' && count < 16)
            digits = digits * 10 + uint64_t(*q++ - '0'), ++count;
        if (q < end && *q == '.') {
            ++q;
            while (q < end && *q >= '0' && *q <= '9' && count < 16)
                digits = digits * 10 + uint64_t(*q++ - '0'), ++count, ++decimals;
        }
        // A 17th digit, an exponent or a second point sends the text to from_chars, as does a text
        // with no digits such as ".", which fails there.
        const bool more = q < end && ((*q >= '0' && *q <= '9') || *q == 'e' || *q == 'E' || *q == '.');
        if (!more && count > 0 && digits < (uint64_t(1) << 53)) {
            static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                                 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
            const double value = double(digits) / kPowers[decimals];
            if (ok)
                *ok = true;
            return negative ? -value : value;
        }
    }
    double value = 0.0;
    const auto res = std::from_chars(p, end, value, std::chars_format::general);
    // The value counts only when it is finite; the sign taken above is applied after.
    const bool good = (res.ec == std::errc() || res.ec == std::errc::result_out_of_range) &&
                      std::isfinite(value);
    if (ok)
        *ok = good;
    if (!good)
        return 0.0;
    return negative ? -value : value;
}

int formatIntTo(int64_t value, char (&buf)[MaxIntText])
{
    return int(std::to_chars(buf, buf + MaxIntText, value).ptr - buf);
}

int formatFixedTo(double value, int decimals, char (&buf)[MaxFixedText])
{
    if (!std::isfinite(value))
        value = 0.0;
    // Decimals are clamped to 0..17, so 20 becomes 17; any to_chars failure writes "0".
    decimals = decimals < 0 ? 0 : decimals > 17 ? 17 : decimals;
    const auto res = std::to_chars(buf, buf + MaxFixedText, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) {
        buf[0] = '0';
        return 1;
    }
    return int(res.ptr - buf);
}

QByteArray formatInt(int64_t value)
{
    char buf[MaxIntText];
    return QByteArray(buf, formatIntTo(value, buf));
}

QByteArray formatFixed(double value, int decimals)
{
    char buf[MaxFixedText];
    return QByteArray(buf, formatFixedTo(value, decimals, buf));
}

int32_t truncToInt(double value)
{
    // NaN gives 0, values at or past either bound (infinities too) give that bound, and others
    // truncate toward zero: -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

} // namespace NumberText
