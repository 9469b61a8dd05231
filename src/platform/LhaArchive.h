#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

// A member decoded on a thread of its own while it is read: an Archive over
// Buffer() with this stream as its source reads the bytes as they come.
// Finish waits for the end and gives the result of the whole extraction,
// its length and CRC checked; what was read before counts only when that is
// Ok. The stream's end stops the decoding and waits for it.
class LhaMemberStream : public ByteSource
{
public:
    ~LhaMemberStream() override;
    LhaMemberStream(const LhaMemberStream &) = delete;
    LhaMemberStream &operator=(const LhaMemberStream &) = delete;

    // The member's bytes, of which the first WaitBeyond(...) are there.
    const QByteArray &Buffer() const { return m_buffer; }
    qsizetype WaitBeyond(qsizetype have) override;
    LhaReadResult Finish();

private:
    friend LhaReadResult LhaStreamMember(const QByteArray &, const QString &, qsizetype, bool,
                                         std::shared_ptr<LhaMemberStream> &);
    LhaMemberStream();
    // A member decoded already.
    LhaMemberStream(QByteArray done, LhaReadResult result);
    void Publish(qsizetype ready, bool done, LhaReadResult result);

    QByteArray m_buffer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_ready = 0;
    bool m_done = false;
    LhaReadResult m_result = LhaReadResult::Ok;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// LhaReadMember with the decoding on a thread of its own (threaded) or done
// at once: a problem the headers show, or a failed extraction done at once,
// comes back at once; on Ok, stream reads the member as it is decoded.
// Members of the older methods, stored ones and members that claim far more
// bytes than their data can make are extracted at once.
LhaReadResult LhaStreamMember(const QByteArray &archive, const QString &memberName, qsizetype cap, bool threaded,
                              std::shared_ptr<LhaMemberStream> &stream);

// What went wrong, in one line for a person; memberName is the member that was looked for.
QString LhaReadProblem(LhaReadResult result, const QString &memberName);

// Writes an archive with data as its one member named memberName (CP932; '/'
// separates folders). False when the name is empty, cannot be held in CP932
// or the data are too large for the format (4 GiB).
bool LhaWriteSingle(const QString &memberName, const QByteArray &data, QByteArray &archive);
