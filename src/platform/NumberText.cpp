#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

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
        if (value <= int64_t(std::numeric_limits<int32_t>::max()) + 1)
            value = value * 10 + (*p - '0');
        ++p;
    }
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
        if (ok)
            *ok = false;
        return 0.0;
    }
    double value = 0.0;
    const auto res = std::from_chars(p, end, value, std::chars_format::general);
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
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

} // namespace NumberText
