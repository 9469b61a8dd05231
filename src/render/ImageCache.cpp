/*
 * Keeps ready-to-draw pictures in one map whose keys start with "b" for entries tied to a bitmap
 * object and "f" for entries tied to a file path. A bitmap entry is valid while its weak pointer
 * still locks to the caller's object. A file entry is valid while the file's modification time and
 * size match. Public methods take the mutex, and the private helpers expect it held. Put replaces
 * an entry, keeps m_bytes equal to the sum of all image sizes and then calls TrimLocked to evict.
 */
#include "render/ImageCache.h"

#include "platform/ImageLib.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <cstdio>
#include <string>

namespace
{

std::string bitmapKey(const CBitmapQL *bitmap, const char *what)
{
    char buf[64];
    // The key holds the object's address, which a later bitmap may reuse, so FindBitmap also
    // compares the shared object itself.
    std::snprintf(buf, sizeof buf, "b%p/%s", static_cast<const void *>(bitmap), what);
    return buf;
}

std::string fileKey(const QString &path, const char *what)
{
    return std::string("f") + what + "/" + path.toStdString();
}

std::string sizeSuffix(QSize size)
{
    // Formatted into a buffer: GCC 12 at -O3 reports a false -Wrestrict on
    // prepending a literal to a std::string temporary ("@" + std::to_string(...)).
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%dx%d", size.width(), size.height());
    return buf;
}

bool fileStamp(const QString &path, int64_t &stamp, int64_t &size)
{
    const QFileInfo info(path);
    // An empty path or anything that is not a regular file gives false; the stamp is in
    // milliseconds since the epoch.
    if (path.isEmpty() || !info.isFile())
        return false;
    stamp = info.lastModified().toMSecsSinceEpoch();
    size = info.size();
    return true;
}

QImage decodePicture(const QString &path)
{
    ImageLib::GifTransparency t;
    QImage image = ImageLib::LoadGif(path, &t);
    if (!image.isNull()) {
        // The palette entry becomes fully transparent only when the indicator is at least 8 and
        // the index is a valid palette entry.
        if (t.indicator >= 8 && t.index >= 0 && t.index < image.colorCount())
            image.setColor(t.index, qRgba(0, 0, 0, 0));
    } else {
        image = ImageLib::Load(path);
    }
    if (image.isNull())
        return {};
    // All cached pictures share this premultiplied format, which Keyed's pixel compare and the
    // scaled copies rely on.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int64_t bytesOf(const QImage &image)
{
    return image.sizeInBytes();
}

} // namespace

ImageCache &ImageCache::Instance()
{
    static ImageCache cache;
    return cache;
}

ImageCache::Entry *ImageCache::FindBitmap(const std::string &key,
                                          const std::shared_ptr<const CBitmapQL> &bitmap)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // A bitmap that is gone may have left its address to a new one.
    if (it->second.bitmap.lock() != bitmap) {
        m_bytes -= bytesOf(it->second.image);
        m_entries.erase(it);
        return nullptr;
    }
    // m_tick only grows, so the smallest used value marks the least recently used entry.
    it->second.used = ++m_tick;
    return &it->second;
}

void ImageCache::Put(const std::string &key, Entry entry)
{
    entry.used = ++m_tick;
    const auto old = m_entries.find(key);
    if (old != m_entries.end()) {
        m_bytes -= bytesOf(old->second.image);
        m_entries.erase(old);
    }
    m_bytes += bytesOf(entry.image);
    m_entries.emplace(key, std::move(entry));
    TrimLocked();
}

void ImageCache::TrimLocked()
{
    // Bitmaps no record holds any more go first, then the least recently used.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Only bitmap entries can expire this way; file entries leave through the budget loop or
        // when their file changes.
        if (it->first[0] == 'b' && it->second.bitmap.expired()) {
            m_bytes -= bytesOf(it->second.image);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // The newest entry has the highest tick and is never the oldest while another remains, so a
    // single picture larger than the budget is still kept.
    while (m_bytes > kBudgetBytes && m_entries.size() > 1) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        m_bytes -= bytesOf(oldest->second.image);
        m_entries.erase(oldest);
    }
}

QImage ImageCache::Keyed(const std::shared_ptr<const CBitmapQL> &bitmap, QRgb key)
{
    if (!bitmap || !bitmap->IsLoaded())
        return {};
    QMutexLocker lock(&m_mutex);
    // Only the low 24 bits name the entry, and the alpha is forced to 0xFF below. Matching opaque
    // pixels become 0, which is transparent in premultiplied form, and partly transparent pixels
    // never match.
    const std::string k = bitmapKey(bitmap.get(), ("key" + std::to_string(key & 0xFFFFFF)).c_str());
    if (const Entry *e = FindBitmap(k, bitmap))
        return e->image;
    QImage keyed = bitmap->Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (row[x] == opaqueKey)
                row[x] = 0;
    }
    Entry e;
    e.image = keyed;
    e.bitmap = bitmap;
    Put(k, std::move(e));
    return keyed;
}

QImage ImageCache::PictureFile(const QString &path)
{
    int64_t stamp = 0, size = -1;
    QMutexLocker lock(&m_mutex);
    const std::string k = fileKey(path, "pic");
    const auto it = m_entries.find(k);
    // A missing file also drops any stale entry, so the cache never serves a deleted picture.
    if (!fileStamp(path, stamp, size)) {
        if (it != m_entries.end()) {
            m_bytes -= bytesOf(it->second.image);
            m_entries.erase(it);
        }
        return {};
    }
    if (it != m_entries.end() && it->second.fileStamp == stamp && it->second.fileSize == size) {
        it->second.used = ++m_tick;
        return it->second.image;
    }
    // This counts every decode attempt, failed ones included.
    ++m_fileDecodes;
    Entry e;
    e.image = decodePicture(path);
    e.fileStamp = stamp;
    e.fileSize = size;
    const QImage image = e.image;
    Put(k, std::move(e)); // an undecodable file is remembered as null too
    return image;
}

QImage ImageCache::ScaledLocked(const std::string &key, const Entry &proto, const QImage &picture, QSize size)
{
    // The limit is 8 Mi pixels: 4096x2048 equals it exactly and is still cached, one more row is
    // refused.
    if (picture.isNull() || size.isEmpty() || int64_t(size.width()) * size.height() > kMaxScaledPixels)
        return {};
    // A picture that already has the wanted size is returned as it is, without storing a copy.
    if (picture.size() == size)
        return picture;
    Entry e = proto;
    e.image = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage image = e.image;
    Put(key, std::move(e));
    return image;
}

QImage ImageCache::Scaled(const std::shared_ptr<const CBitmapQL> &bitmap, const QImage &picture, QSize size)
{
    if (!bitmap)
        return {};
    QMutexLocker lock(&m_mutex);
    const std::string k = bitmapKey(bitmap.get(), "scaled") + sizeSuffix(size);
    if (const Entry *e = FindBitmap(k, bitmap))
        return e->image;
    Entry proto;
    proto.bitmap = bitmap;
    return ScaledLocked(k, proto, picture, size);
}

QImage ImageCache::Scaled(const QString &path, const QImage &picture, QSize size)
{
    int64_t stamp = 0, bytes = -1;
    // Unlike the bitmap overload, a file that no longer exists yields null even when a scaled
    // entry remains.
    if (!fileStamp(path, stamp, bytes))
        return {};
    QMutexLocker lock(&m_mutex);
    const std::string k = fileKey(path, "scaled") + sizeSuffix(size);
    const auto it = m_entries.find(k);
    if (it != m_entries.end() && it->second.fileStamp == stamp && it->second.fileSize == bytes) {
        it->second.used = ++m_tick;
        return it->second.image;
    }
    Entry proto;
    proto.fileStamp = stamp;
    proto.fileSize = bytes;
    return ScaledLocked(k, proto, picture, size);
}

void ImageCache::Clear()
{
    QMutexLocker lock(&m_mutex);
    // m_tick and m_fileDecodes keep counting across a Clear.
    m_entries.clear();
    m_bytes = 0;
}

int ImageCache::FileDecodes() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileDecodes;
}

int64_t ImageCache::Bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}
