#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class Archive;
class LhaMemberStream;

// The two stored forms of a document and the file operations under them.
//
// Plain form: a block file whose top block is "VOKDATA". Packed form: an LHA
// archive whose one member "voklsav.q_v" is a plain document. Files are told
// apart by content: whatever does not start with "VOKDATA" is taken to be
// packed. Nothing is unpacked to disk and no archiver is run.
namespace DocumentFile {

inline constexpr char TopBlock[] = "VOKDATA";
inline constexpr char PackedMember[] = "voklsav.q_v";
// Files larger than this are refused unread.
inline constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

enum class Form { Plain, Packed };

enum class UnpackResult {
    Plain,       // the bytes are a plain document
    Packed,      // the packed member holds a plain document
    NoDocument,  // an archive without the member, or whose member is no plain document
    Unreadable,  // not an archive, or a damaged one (length, CRC, size cap)
};

// Whether bytes start with the block "VOKDATA" (blank and comment lines aside).
bool IsPlain(const QByteArray &bytes);

// The plain document held by a file's bytes: the bytes themselves, or the
// packed member. plain is empty unless the result is Plain or Packed. reason
// (when given) says why an archive gave no document.
UnpackResult Unpack(const QByteArray &file, QByteArray &plain, QString *reason = nullptr);

// Unpack as an archive to read: the file itself, or its packed member, which
// (when WorkThreads() allows) is decoded on a thread of its own while ar
// reads it. stream is then that member's: what ar read counts only once
// stream->Finish() says the member was whole (its length and CRC checked).
// ar is set only on Plain and Packed.
UnpackResult Open(const QByteArray &file, Archive &ar, std::shared_ptr<LhaMemberStream> &stream,
                  QString *reason = nullptr);

// An archive holding plain as its one member; false when it cannot be made.
bool Pack(const QByteArray &plain, QByteArray &archive);

// Reads a whole file of at most MaxFileBytes. On failure error holds a
// message naming the path.
bool ReadWhole(const QString &path, QByteArray &bytes, QString *error);

// Replaces path with bytes through a temporary file in the same folder and a
// rename: when anything fails the previous file is left as it was, and
// error holds a message naming the path.
bool WriteAtomically(const QString &path, const QByteArray &bytes, QString *error);

} // namespace DocumentFile
