#pragma once

#include <QByteArray>
#include <QString>

// LHA archives holding one member: the packed form of documents.
//
// Reading walks the headers (levels 0 to 3) and extracts only the one member
// asked for, into memory; the member's stored path is only compared, never
// used to name a file. Stored members and -lh4- to -lh7- are decoded here;
// the older methods go through liblhasa. The length and the CRC-16 of the
// extracted bytes are checked. Writing is our own: one member under a level-2
// header, compressed with -lh5- or stored (-lh0-) when that is not smaller.

enum class LhaReadResult {
    Ok,
    NotArchive,     // no LHA header could be read: not an archive, or unreadable
    MemberMissing,  // the archive holds no member of that name
    MemberTooLarge, // the member's stated size is above the cap
    LengthMismatch, // the member's data ended early or could not be decoded
    CrcMismatch,    // the data disagree with the member's CRC-16
};

// A cap for documents: far above any real drawing, low enough to refuse a
// hostile archive that claims gigabytes.
inline constexpr qsizetype LhaDefaultMemberCap = qsizetype(256) * 1024 * 1024;

// Extracts the member whose stored path is exactly memberName (ASCII letters
// compared without case; a member stored under any folder, such as
// "x/voklsav.q_v" or "../voklsav.q_v", is a different member). The first
// such member counts. out holds its bytes on Ok and is empty otherwise.
LhaReadResult LhaReadMember(const QByteArray &archive, const QString &memberName, qsizetype cap,
                            QByteArray &out);

// What went wrong, in one line for a person; memberName is the member that was looked for.
QString LhaReadProblem(LhaReadResult result, const QString &memberName);

// Writes an archive with data as its one member named memberName (CP932; '/'
// separates folders). False when the name is empty, cannot be held in CP932
// or the data are too large for the format (4 GiB).
bool LhaWriteSingle(const QString &memberName, const QByteArray &data, QByteArray &archive);
