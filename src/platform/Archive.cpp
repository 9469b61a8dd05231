/*
 * Implements the block-file byte stream. A writing archive appends to m_data and flushes to the
 * device in large chunks. A reading archive walks m_data between m_pos and m_end, calling more()
 * so that a ByteSource can extend m_end as bytes arrive.
 */
#include "platform/Archive.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {
// Writes gather in memory until 1 MiB (1 << 20 bytes) is held, then go to the device in one call.
constexpr qsizetype kFlushThreshold = 1 << 20;
}

Archive::Archive() = default;

Archive::Archive(QIODevice *out) : m_out(out) {}

Archive Archive::forReading(QByteArray data)
{
    Archive ar;
    ar.m_loading = true;
    ar.m_data = std::move(data);
    ar.m_end = ar.m_data.size();
    return ar;
}

Archive Archive::forReading(QByteArray buffer, std::shared_ptr<ByteSource> source)
{
    Archive ar;
    ar.m_loading = true;
    ar.m_data = std::move(buffer);
    ar.m_source = std::move(source);
    // With a source, m_end stays 0, so the first read waits in more() for bytes.
    if (!ar.m_source)
        ar.m_end = ar.m_data.size();
    return ar;
}

bool Archive::more()
{
    if (!m_source)
        return false;
    const qsizetype before = m_end;
    // The result is capped at the buffer size, so a source reporting more than the buffer holds
    // cannot move reads past it.
    m_end = std::min(m_source->WaitBeyond(m_end), m_data.size());
    if (m_end > before)
        return true;
    // The source has stopped: what it gave is the whole stream.
    m_source.reset();
    return false;
}

void Archive::seek(qsizetype pos)
{
    while (pos > m_end && more()) {
    }
    m_pos = qBound<qsizetype>(0, pos, m_end);
}

qsizetype Archive::remaining()
{
    while (more()) {
    }
    return m_end - m_pos;
}

bool Archive::atEnd()
{
    return m_pos >= m_end && !more();
}

const QByteArray &Archive::data()
{
    while (more()) {
    }
    if (m_data.size() > m_end)
        m_data.truncate(m_end);
    return m_data;
}

bool Archive::write(QByteArrayView bytes)
{
    if (m_failed || m_loading) {
        m_failed = true;
        return false;
    }
    m_data.append(bytes.data(), bytes.size());
    if (m_out && m_data.size() >= kFlushThreshold)
        return flush();
    return true;
}

bool Archive::flush()
{
    if (m_failed)
        return false;
    if (!m_out || m_data.isEmpty())
        return true;
    // On a short write the bytes stay in m_data, and m_failed makes later writes and flushes
    // return false.
    if (m_out->write(m_data) != m_data.size()) {
        m_failed = true;
        return false;
    }
    m_data.clear();
    return true;
}

bool Archive::readLine(QByteArrayView &line)
{
    if (atEnd())
        return false;
    const qsizetype start = m_pos;
    // The line feed among the bytes there, waiting for more until one comes.
    const char *base = m_data.constData();
    qsizetype from = start, nl = -1;
    for (;;) {
        const void *found = std::memchr(base + from, '\n', size_t(m_end - from));
        if (found) {
            nl = static_cast<const char *>(found) - base;
            break;
        }
        // The next search starts where the last one ended, so bytes already scanned are not
        // searched again.
        from = m_end;
        if (!more())
            break;
    }
    qsizetype end = nl < 0 ? m_end : nl;
    m_pos = nl < 0 ? m_end : nl + 1;
    if (end > start && m_data.at(end - 1) == '\r')
        --end;
    line = QByteArrayView(m_data.constData() + start, end - start);
    return true;
}

bool Archive::readRaw(qsizetype n, QByteArrayView &bytes)
{
    while (n > m_end - m_pos && more()) {
    }
    if (n < 0 || n > m_end - m_pos)
        return false;
    bytes = QByteArrayView(m_data.constData() + m_pos, n);
    m_pos += n;
    return true;
}
