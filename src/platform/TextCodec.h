#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text as stored in files and settings: CP932 (Windows Japanese).
//
// Values written into block files are escaped first, character by character,
// so that a value stays on one line and a character that CP932 cannot hold
// survives a save: "\\" is a backslash, "\n" and "\r" are line breaks, and
// "\u{XXXX}" is any other character by its code point. The escaping works on
// characters, never on bytes, so CP932 trail bytes equal to 0x5C are safe.
namespace TextCodec {

// Plain CP932 conversion (no escaping); characters CP932 lacks become '?'.
QByteArray toCp932(const QString &text);
QString fromCp932(QByteArrayView bytes);

// True when every character of text survives a CP932 round trip.
bool fitsCp932(const QString &text);
// Number of CP932 bytes text takes (unencodable characters count 2).
qsizetype cp932Length(const QString &text);

// Escaped CP932 for one value line, and the reverse.
QByteArray encodeValue(const QString &text);
QString decodeValue(QByteArrayView bytes);

} // namespace TextCodec
