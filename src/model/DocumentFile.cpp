/*
 * Tells a document file's two forms apart and moves them between bytes, archives and disk. A file
 * is plain when CDefFile finds the top block in it; anything else is treated as an LHA archive and
 * its named member must itself be plain. Unpack copies the member out whole, while Open lets an
 * Archive read the member as it is decoded, so a Packed result from Open only counts once the
 * caller's stream->Finish() confirms the member. ReadWhole and WriteAtomically do the disk side,
 * both bounded or protected so a failure leaves no partial result.
 */
#include "model/DocumentFile.h"

#include "platform/Archive.h"
#include "platform/DefFile.h"
#include "platform/LhaArchive.h"
#include "platform/WorkThreads.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace DocumentFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentFile", text);
}

} // namespace

bool IsPlain(const QByteArray &bytes)
{
    Archive ar = Archive::forReading(bytes);
    CDefFile codec;
    // FindStart returning nonzero means the top block was found.
    return codec.FindStart(ar, TopBlock) != 0;
}

UnpackResult Unpack(const QByteArray &file, QByteArray &plain, QString *reason)
{
    plain.clear();
    // The plain test comes first, so a plain file is returned unchanged without any archive
    // parsing.
    if (IsPlain(file)) {
        plain = file;
        return UnpackResult::Plain;
    }
    QByteArray member;
    const QString memberName = QString::fromLatin1(PackedMember);
    const LhaReadResult read = LhaReadMember(file, memberName, qsizetype(MaxFileBytes), member);
    // reason is filled from the read result before branching, so MemberMissing and Unreadable
    // carry the archive's own problem text.
    if (reason)
        *reason = LhaReadProblem(read, memberName);
    switch (read) {
    case LhaReadResult::Ok:
        break;
    case LhaReadResult::MemberMissing:
        return UnpackResult::NoDocument;
    default:
        return UnpackResult::Unreadable;
    }
    // A member that reads whole but lacks the top block is NoDocument, not Unreadable.
    if (!IsPlain(member)) {
        if (reason)
            *reason = QStringLiteral("the archive's member is not a document");
        return UnpackResult::NoDocument;
    }
    plain = std::move(member);
    return UnpackResult::Packed;
}

UnpackResult Open(const QByteArray &file, Archive &ar, std::shared_ptr<LhaMemberStream> &stream, QString *reason)
{
    // Both outputs are cleared first so nothing from an earlier call survives a failure.
    stream.reset();
    if (reason)
        reason->clear();
    if (IsPlain(file)) {
        ar = Archive::forReading(file);
        return UnpackResult::Plain;
    }
    const QString memberName = QString::fromLatin1(PackedMember);
    // The member is decoded on a thread of its own only when more than one work thread is allowed.
    LhaReadResult read =
        LhaStreamMember(file, memberName, qsizetype(MaxFileBytes), WorkThreads() > 1, stream);
    if (read == LhaReadResult::Ok) {
        // FindStart runs on the copy probe; member, left out of the search, is what ar receives.
        Archive member = Archive::forReading(stream->Buffer(), stream);
        Archive probe = member;
        CDefFile codec;
        if (codec.FindStart(probe, TopBlock) != 0) {
            ar = std::move(member);
            return UnpackResult::Packed;
        }
        // Whether the member is whole decides between a damaged archive and
        // one without a document.
        read = stream->Finish();
        stream.reset();
        // A whole member without the top block is NoDocument; a failed Finish falls through and is
        // reported as the archive's problem.
        if (read == LhaReadResult::Ok) {
            if (reason)
                *reason = QStringLiteral("the archive's member is not a document");
            return UnpackResult::NoDocument;
        }
    }
    if (reason)
        *reason = LhaReadProblem(read, memberName);
    // Only a missing member counts as NoDocument; every other read failure is Unreadable.
    return read == LhaReadResult::MemberMissing ? UnpackResult::NoDocument : UnpackResult::Unreadable;
}

bool Pack(const QByteArray &plain, QByteArray &archive)
{
    return LhaWriteSingle(QString::fromLatin1(PackedMember), plain, archive);
}

bool ReadWhole(const QString &path, QByteArray &bytes, QString *error)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("%1 を開くことができません。\n%2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before reading, so an oversized file is refused without loading it.
    if (file.size() > MaxFileBytes) {
        if (error)
            *error = tr("%1 は大きすぎて開くことができません。").arg(path);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // Bytes are cleared on a read error so the caller never keeps a partial file.
        bytes.clear();
        if (error)
            *error = tr("%1 を読み込めませんでした。\n%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Each step runs only if the one before succeeded, and the write must take every byte; commit
    // is what replaces the file.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        if (error)
            *error = tr("%1 に保存できませんでした。元のファイルは変更されていません。\n%2")
                         .arg(path, file.errorString());
        // cancelWriting discards the temporary file, leaving the original in place.
        file.cancelWriting();
    }
    return ok;
}

} // namespace DocumentFile
