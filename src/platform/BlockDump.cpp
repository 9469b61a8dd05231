/*
 * Prints a block file as an indented tree by running the block codec with DumpNode, a CDefFile
 * whose handlers write a line for each value, block and payload. Each nested block gets its own
 * DumpNode one level deeper, and all of them share the output text and the too-deep flag.
 */
#include "platform/BlockDump.h"

#include "platform/DefFile.h"

namespace {

constexpr int kMaxDepth = 64;

class DumpNode : public CDefFile
{
public:
    DumpNode(QString &out, int depth, bool &tooDeep) : m_out(out), m_depth(depth), m_tooDeep(tooDeep) {}

    int OnReadData(QByteArrayView key, QByteArrayView value) override
    {
        line(QString::fromLatin1(key.data(), key.size()) + QStringLiteral(" = ") + ValueText(value));
        return 1;
    }

    int OnReadBlock(Archive &ar, QByteArrayView name) override
    {
        // A block at depth 64 fails the load instead of recursing further, and the shared flag
        // tells DumpBlockTree which error to report.
        if (m_depth >= kMaxDepth) {
            m_tooDeep = true;
            return 0;
        }
        line(QString::fromLatin1(name.data(), name.size()));
        DumpNode child(m_out, m_depth + 1, m_tooDeep);
        return child.Load(ar, "") ? 1 : 0;
    }

protected:
    bool OnReadPayload(Archive &ar, qsizetype size) override
    {
        line(QStringLiteral("<%1 payload bytes>").arg(size));
        return CDefFile::OnReadPayload(ar, size);
    }

private:
    void line(const QString &text)
    {
        // Two spaces per level: a root's items are at depth 1, so they are indented by two.
        m_out += QString(m_depth * 2, QLatin1Char(' '));
        m_out += text;
        m_out += QLatin1Char('\n');
    }

    QString &m_out;
    int m_depth;
    bool &m_tooDeep;
};

} // namespace

bool DumpBlockTree(const QByteArray &data, QString &out, QString &error)
{
    Archive ar = Archive::forReading(data);
    int roots = 0;
    bool tooDeep = false;
    QByteArray name;
    while (CDefFile::ReadAnyStart(ar, name)) {
        out += QString::fromLatin1(name) + QLatin1Char('\n');
        DumpNode node(out, 1, tooDeep);
        if (!node.Load(ar, name.constData())) {
            error = tooDeep ? QStringLiteral("blocks nested too deeply")
                            : QStringLiteral("damaged block file: block \"%1\" is broken or never closed")
                                  .arg(QString::fromLatin1(name));
            return false;
        }
        ++roots;
    }
    // Only blank and comment lines may follow the last block.
    QByteArrayView rest;
    // ReadAnyStart seeks back when the next item is not a start, so this loop sees the line that
    // stopped it.
    while (ar.readLine(rest)) {
        if (!rest.isEmpty() && rest.front() != '#') {
            error = roots ? QStringLiteral("damaged block file: unexpected data after the last block")
                          : QStringLiteral("not a block file");
            return false;
        }
    }
    if (!roots) {
        error = QStringLiteral("not a block file");
        return false;
    }
    return true;
}
