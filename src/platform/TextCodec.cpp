/*
 * Converts between QString and CP932 bytes, and builds the escaped one-line form of values. The
 * fitness check, the length count and the escaper all ask cp932Of about each code point. cp932Of
 * encodes one character, decodes it back and caches the answer per thread, so a character counts
 * as encodable only when it reads back unchanged. decodeValue skips the decoder for plain ASCII
 * without backslashes; otherwise it decodes CP932 first and then resolves escapes on characters.
 */
#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// CP932 bytes of one code point, or an empty array when CP932 cannot hold it
// exactly (no mapping, or a mapping that reads back as another character).
QByteArray cp932Of(char32_t cp)
{
    // Each thread fills its own cache, so no lock is needed; the cache grows by one entry per
    // distinct code point the thread asks about.
    thread_local QHash<char32_t, QByteArray> cache;
    const auto found = cache.constFind(cp);
    if (found != cache.constEnd())
        return *found;
    const QString one = QString::fromUcs4(&cp, 1);
    QStringEncoder enc("CP932", QStringConverter::Flag::Stateless);
    QByteArray bytes = enc.encode(one);
    // The round trip rejects characters the encoder maps to a different character, not only those
    // it cannot map at all.
    if (enc.hasError() || bytes.isEmpty() || TextCodec::fromCp932(bytes) != one)
        bytes.clear();
    cache.insert(cp, bytes);
    return bytes;
}

template <typename Fn> void forEachCodePoint(const QString &text, Fn fn)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A pair such as the two units of U+1F600 gives one call; a lone surrogate is passed on as
        // its own value.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            fn(char32_t(c.unicode()));
        }
    }
}

void appendEscape(QByteArray &out, char32_t cp)
{
    out += "\\u{";
    out += QByteArray::number(uint(cp), 16).toUpper();
    out += '}';
}

bool isPlainAscii(QByteArrayView bytes)
{
    // A backslash may start an escape, so any backslash sends the bytes down the full decoding
    // path.
    for (char ch : bytes)
        if (uchar(ch) >= 0x80 || ch == '\\')
            return false;
    return true;
}

} // namespace

namespace TextCodec {

QByteArray toCp932(const QString &text)
{
    QStringEncoder enc("CP932", QStringConverter::Flag::Stateless);
    return enc.encode(text);
}

QString fromCp932(QByteArrayView bytes)
{
    // Making a decoder costs more than most values take to decode; a
    // stateless one carries nothing from one call to the next.
    thread_local QStringDecoder dec("CP932", QStringConverter::Flag::Stateless);
    // Resetting before each decode keeps one malformed value from affecting the next value on this
    // thread.
    dec.resetState();
    return dec.decode(bytes);
}

bool fitsCp932(const QString &text)
{
    bool fits = true;
    forEachCodePoint(text, [&](char32_t cp) {
        // ASCII always fits, so only code points from 0x80 up are checked.
        if (cp >= 0x80 && cp932Of(cp).isEmpty())
            fits = false;
    });
    return fits;
}

qsizetype cp932Length(const QString &text)
{
    qsizetype n = 0;
    forEachCodePoint(text, [&](char32_t cp) {
        if (cp < 0x80) {
            ++n;
        } else {
            const QByteArray b = cp932Of(cp);
            // This counts the plain encoding, not encodeValue's output: a backslash counts 1
            // although encodeValue writes 2.
            n += b.isEmpty() ? 2 : b.size();
        }
    });
    return n;
}

QByteArray encodeValue(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    forEachCodePoint(text, [&](char32_t cp) {
        if (cp < 0x80) {
            switch (cp) {
            case '\\': out += "\\\\"; return;
            case '\n': out += "\\n"; return;
            case '\r': out += "\\r"; return;
            default:
                if (cp < 0x20 && cp != '\t')
                    appendEscape(out, cp);
                else
                    out += char(cp);
                return;
            }
        }
        const QByteArray bytes = cp932Of(cp);
        if (bytes.isEmpty())
            appendEscape(out, cp);
        else
            out += bytes;
    });
    return out;
}

QString decodeValue(QByteArrayView bytes)
{
    // Bytes all below 0x80 with no backslash hold no escapes, so they are taken one byte per
    // character.
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());
    const QString text = fromCp932(bytes);
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar e = text.at(i + 1);
        if (e == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
        } else if (e == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (e == QLatin1Char('r')) {
            out += QLatin1Char('\r');
            ++i;
        } else if (e == QLatin1Char('u') && i + 2 < n && text.at(i + 2) == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 3);
            bool ok = false;
            const uint cp = close > i + 3 && close - (i + 3) <= 8
                                ? text.mid(i + 3, close - (i + 3)).toUInt(&ok, 16)
                                : 0;
            // Values above 0x10FFFF and surrogates are refused. The backslash is kept, and the
            // rest of the text is copied literally on the following passes.
            if (ok && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                const char32_t c32 = cp;
                out += QString::fromUcs4(&c32, 1);
                i = close;
            } else {
                out += c; // not an escape we wrote: keep it as it stands
            }
        } else {
            // An unknown escape keeps its backslash; the character after it is copied on the next
            // pass.
            out += c;
        }
    }
    return out;
}

} // namespace TextCodec
