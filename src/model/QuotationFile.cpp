/*
 * Reads and writes the quotation file as CP932 text. Load reads at most 4 MiB, splits it at line
 * feeds and hands each line to AppendLine, which drops a trailing carriage return and cuts the
 * line into entries. PaletteEntries puts the heading in front of Load's result and skips its empty
 * lines. Save checks every phrase before encoding any of them, then writes through QSaveFile, so
 * the file is replaced only when the whole write commits.
 */
#include "model/QuotationFile.h"

#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace QuotationFile {

namespace {

bool IsLeadByte(unsigned char c)
{
    // The lead-byte ranges of CP932 double-byte characters; the byte after such a lead byte
    // belongs to the same character.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("QuotationFile", text);
}

// Appends the entries of one line (without its line break), cut into pieces
// of at most MaxEntryBytes bytes at character boundaries.
void AppendLine(QByteArrayView line, QStringList &out)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // An empty line still yields one empty entry, so Load keeps blank lines and PaletteEntries is
    // the one that drops them.
    if (line.isEmpty()) {
        out.append(QString());
        return;
    }
    while (!line.isEmpty()) {
        qsizetype take = 0;
        while (take < line.size()) {
            // A lead byte in the last position counts as one byte, so the scan never reads past
            // the end. With MaxEntryBytes 63, a line of 32 double-byte characters (64 bytes) stops
            // at 62, because 62 + 2 > 63, and gives entries of 62 and 2 bytes.
            const qsizetype width = IsLeadByte(static_cast<unsigned char>(line[take])) && take + 1 < line.size() ? 2 : 1;
            if (take + width > MaxEntryBytes)
                break;
            take += width;
        }
        out.append(TextCodec::fromCp932(line.first(take)));
        line = line.sliced(take);
    }
}

} // namespace

QString Heading()
{
    return tr("-----<引用文>-----");
}

QStringList Load(const QString &path)
{
    QStringList out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // Quotation files are small; a hostile one is still read only up to a
    // bound so that opening a palette never stalls.
    constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    const QByteArray bytes = file.read(MaxBytes);
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf('\n');
        if (nl < 0) {
            // A last line without a line feed is still taken; a final line feed adds no empty
            // entry, because rest is then empty.
            AppendLine(rest, out);
            break;
        }
        AppendLine(rest.first(nl), out);
        rest = rest.sliced(nl + 1);
    }
    return out;
}

QStringList PaletteEntries(const QString &path)
{
    QStringList out{Heading()};
    for (const QString &phrase : Load(path))
        if (!phrase.isEmpty())
            out.append(phrase);
    return out;
}

bool Save(const QString &path, const QStringList &phrases, QString *error)
{
    QByteArray bytes;
    for (const QString &phrase : phrases) {
        // Every phrase is checked before any bytes are written, so a refused save leaves the old
        // file untouched.
        if (phrase.contains(QLatin1Char('\n')) || phrase.contains(QLatin1Char('\r')) || !TextCodec::fitsCp932(phrase)) {
            if (error)
                *error = tr("「%1」には保存できない文字が含まれています。").arg(phrase);
            return false;
        }
        bytes += TextCodec::toCp932(phrase);
        bytes += '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = tr("%1 に書き込めませんでした。").arg(path);
        return false;
    }
    return true;
}

} // namespace QuotationFile
