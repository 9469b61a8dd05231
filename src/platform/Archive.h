#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// Bytes that arrive while they are read (a packed document decoded on another
// thread): the first Available() bytes of the buffer are there to read.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Waits until more than have bytes are there or no more will come, and
    // returns how many are there.
    virtual qsizetype WaitBeyond(qsizetype have) = 0;
};

// The byte stream every block file is written to and read from.
//
// A reading archive holds the whole file in memory and walks it line by line
// or in raw byte runs; it also keeps the stack of blocks opened so far, so
// the block codec can check that ends match starts and can skip a block.
// A writing archive collects bytes and hands them to a device (or keeps them
// in memory); the first failed write makes every later write fail too.
class Archive
{
public:
    // Writing into memory; take the bytes with buffer().
    Archive();
    // Writing to an open device. Call flush() before closing it.
    explicit Archive(QIODevice *out);
    // Reading from bytes.
    static Archive forReading(QByteArray data);
    // Reading from buffer as source fills it: reads wait for the bytes they
    // need, and the stream ends where the source stops.
    static Archive forReading(QByteArray buffer, std::shared_ptr<ByteSource> source);

    bool isLoading() const { return m_loading; }

    // --- writing
    bool write(QByteArrayView bytes);
    bool flush();
    bool failed() const { return m_failed; }
    const QByteArray &buffer() const { return m_data; }

    // --- reading
    // Next line without its LF (and without a CR before it). False at the end.
    bool readLine(QByteArrayView &line);
    // The next n raw bytes; false (and nothing consumed) when fewer are left.
    bool readRaw(qsizetype n, QByteArrayView &bytes);
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos);
    // Bytes left to read (all of them arrived first).
    qsizetype remaining();
    bool atEnd();
    // Every byte of the stream (all of them arrived first).
    const QByteArray &data();

    // Blocks opened and not yet closed while reading, outermost first.
    std::vector<QByteArray> &openBlocks() { return m_open; }

private:
    bool m_loading = false;
    bool m_failed = false;
    QIODevice *m_out = nullptr;
    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_end = 0; // bytes there to read
    std::shared_ptr<ByteSource> m_source; // none once every byte is there
    std::vector<QByteArray> m_open;

    // Waits for more bytes; false when none will come.
    bool more();
};
