#include "platform/Archive.h"

#include <QIODevice>

namespace {
constexpr qsizetype kFlushThreshold = 1 << 20;
}

Archive::Archive() = default;

Archive::Archive(QIODevice *out) : m_out(out) {}

Archive Archive::forReading(QByteArray data)
{
    Archive ar;
    ar.m_loading = true;
    ar.m_data = std::move(data);
    return ar;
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
    const qsizetype nl = m_data.indexOf('\n', start);
    qsizetype end = nl < 0 ? m_data.size() : nl;
    m_pos = nl < 0 ? m_data.size() : nl + 1;
    if (end > start && m_data.at(end - 1) == '\r')
        --end;
    line = QByteArrayView(m_data.constData() + start, end - start);
    return true;
}

bool Archive::readRaw(qsizetype n, QByteArrayView &bytes)
{
    if (n < 0 || n > remaining())
        return false;
    bytes = QByteArrayView(m_data.constData() + m_pos, n);
    m_pos += n;
    return true;
}
