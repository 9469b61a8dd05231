#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;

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
    void seek(qsizetype pos) { m_pos = qBound<qsizetype>(0, pos, m_data.size()); }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    const QByteArray &data() const { return m_data; }

    // Blocks opened and not yet closed while reading, outermost first.
    std::vector<QByteArray> &openBlocks() { return m_open; }

private:
    bool m_loading = false;
    bool m_failed = false;
    QIODevice *m_out = nullptr;
    QByteArray m_data;
    qsizetype m_pos = 0;
    std::vector<QByteArray> m_open;
};
