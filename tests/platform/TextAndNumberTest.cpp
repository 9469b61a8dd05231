/*
 * Tests TextCodec and NumberText. encodeValue must produce bytes with no line breaks that
 * decodeValue turns back into the same text, including characters outside CP932, and it stores
 * Japanese text as CP932. NumberText parses the leading number of a text, and its doubles must
 * match std::from_chars bit for bit. Its formatting must not follow the C locale, and truncToInt
 * clamps to the int32 range, with NaN giving 0.
 */
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <vector>

TEST(TextCodec, ValuesRoundTripAndStayOnOneLine)
{
    // Each entry is encoded, checked for CR and LF, and decoded back; the inline notes say what
    // each entry exercises.
    const QString cases[] = {
        QString(),
        QStringLiteral("plain ascii"),
        QStringLiteral("back\\slash and\ttab"),
        QStringLiteral("行1\r\n行2\n"),
        QStringLiteral("ｿﾌﾄ ﾊﾝｶｸ"),                 // half-width katakana: single CP932 bytes
        QStringLiteral("ソ表能"),                      // trail byte 0x5C
        QStringLiteral("emoji 🚉 and ÿ and 한"),       // outside CP932
        QStringLiteral("\\u{41} is not an escape"),    // a literal that looks like one
        QString::fromUtf16(u"nul\u0001ctl"),
    };
    for (const QString &text : cases) {
        const QByteArray enc = TextCodec::encodeValue(text);
        EXPECT_FALSE(enc.contains('\n')) << qPrintable(text);
        EXPECT_FALSE(enc.contains('\r')) << qPrintable(text);
        // The encoded bytes go into the failure message, because the source text may not print
        // readably.
        EXPECT_EQ(TextCodec::decodeValue(enc), text) << enc.constData();
    }
}

TEST(TextCodec, JapaneseIsStoredAsCp932)
{
    EXPECT_EQ(TextCodec::encodeValue(QStringLiteral("駅")), QByteArray("\x89\x77"));
    EXPECT_EQ(TextCodec::encodeValue(QStringLiteral("ｱ")), QByteArray("\xB1"));
    EXPECT_EQ(TextCodec::encodeValue(QStringLiteral("ソ")), QByteArray("\x83\x5C"));
    // Length is counted in CP932 bytes, following the encodings above: two for the first
    // character, one for the half-width one and one for the ASCII letter, so 2 + 1 + 1 = 4.
    EXPECT_EQ(TextCodec::cp932Length(QStringLiteral("駅ｱa")), 4);
    EXPECT_TRUE(TextCodec::fitsCp932(QStringLiteral("下絵・背景層")));
    EXPECT_FALSE(TextCodec::fitsCp932(QStringLiteral("🚉")));
}

TEST(NumberText, ParsingStopsAtTheFirstForeignCharacter)
{
    const struct
    {
        const char *text;
        int i;
        double d;
    } cases[] = {
        {"12", 12, 12.0},          {"12.5d", 12, 12.5},    {"  -3abc", -3, -3.0},
        {"+7", 7, 7.0},            {"abc", 0, 0.0},        {"", 0, 0.0},
        {"-16777216", -16777216, -16777216.0},               {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0}, {"nan", 0, 0.0},
        {"inf", 0, 0.0},           {"1e400", 1, 0.0},      {".25", 0, 0.25},
        {"1,5", 1, 1.0},
    };
    // The rows set the rules: leading spaces are skipped, a sign is taken, parsing stops at the
    // first character that cannot continue the number, and a text with no leading digit gives 0.
    // Ints clamp to the int32 range. "1e400" gives 1 as an int but 0.0 as a double.
    for (const auto &c : cases) {
        EXPECT_EQ(NumberText::parseInt(c.text), c.i) << c.text;
        EXPECT_DOUBLE_EQ(NumberText::parseDouble(c.text), c.d) << c.text;
    }
}

// The quick path for short fixed-point texts must give the very double the
// exact reader gives, sign of zero included.
TEST(NumberText, ParsedValuesAreTheExactReadersBitForBit)
{
    // The sign is removed before from_chars and applied afterwards, so "-0.000000" gives negative
    // zero. v stays 0.0 when from_chars finds no number.
    auto exact = [](const QByteArray &text) {
        const char *p = text.constData(), *end = p + text.size();
        const bool negative = p < end && *p == '-';
        double v = 0.0;
        std::from_chars(p + (negative ? 1 : 0), end, v, std::chars_format::general);
        return negative ? -v : v;
    };
    // Compares raw bytes, so 0.0 and -0.0 count as different, which == would not tell apart.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<QByteArray> texts = {
        "0.1", "-0.000000", "0.3000000000000000", "123456789012345", "1234567890123456",
        "9007199254740993", "900719925474099.3", "4503599627370497.5", "0.000000000000001",
        "1.5e3", "2.e1", "5.", "-.75", "123.456000d", "0000000000000000001.25", "1.2.3",
    };
    // Seed 7 makes the 20000 random texts the same on every run.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // A 53-bit fraction in [0, 1) is scaled by a power of two from -20 to 39, so magnitudes
        // run from tiny values up to about 5.5e11.
        const double magnitude = std::ldexp(double(random() >> 11) / double(1ull << 53), int(random() % 60) - 20);
        const double value = (random() & 1) ? -magnitude : magnitude;
        // Uses 0 to 17 decimals, so the inputs are exactly the texts formatFixed writes.
        texts.push_back(NumberText::formatFixed(value, int(random() % 18)));
    }
    for (const QByteArray &text : texts) {
        bool ok = false;
        const double parsed = NumberText::parseDouble(text, &ok);
        // ok must be set for every text, including "1.2.3" and "123.456000d", whose tails are
        // ignored.
        EXPECT_TRUE(ok) << text.constData();
        EXPECT_TRUE(same(parsed, exact(text))) << text.constData() << " " << parsed << " " << exact(text);
    }
}

TEST(NumberText, FormattingIgnoresTheLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the check holds either way
    // A comma as the decimal point here would show that formatFixed followed the locale.
    EXPECT_EQ(NumberText::formatFixed(-1234.5), QByteArray("-1234.500000"));
    // Six decimals are written by default, so 4e-7 rounds to "0.000000".
    EXPECT_EQ(NumberText::formatFixed(0.0000004), QByteArray("0.000000"));
    EXPECT_EQ(NumberText::formatInt(-16777216), QByteArray("-16777216"));
    EXPECT_DOUBLE_EQ(NumberText::parseDouble("2.75"), 2.75);
    // Restores the saved locale so the tests that follow run under the previous setting.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, TruncationClampsFirst)
{
    EXPECT_EQ(NumberText::truncToInt(2.9), 2);
    EXPECT_EQ(NumberText::truncToInt(-2.9), -2);
    EXPECT_EQ(NumberText::truncToInt(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(NumberText::truncToInt(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(NumberText::truncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}
