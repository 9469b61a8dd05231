#pragma once

#include <QString>
#include <QStringList>

// The quotation file ("voktex.txt"): ready-made phrases offered by the text
// palettes and edited on the options sheet. One phrase per line, CP932.
namespace QuotationFile {

// The first entry of every quotation list; picking it inserts nothing.
QString Heading();

// Longest piece of a line taken as one entry, in bytes; longer lines are
// split into several entries, never inside a double-byte character.
constexpr int MaxEntryBytes = 63;

// The phrases of the file at path, in order, line feeds removed. A missing
// or unreadable file gives an empty list.
QStringList Load(const QString &path);

// The list a palette shows: the heading followed by the file's phrases.
QStringList PaletteEntries(const QString &path);

// Rewrites the file with one line per phrase. Refuses, writing nothing, when
// a phrase holds a character CP932 cannot store or a line break; the message
// then names the phrase. The old file stays intact when writing fails.
bool Save(const QString &path, const QStringList &phrases, QString *error);

} // namespace QuotationFile
