#pragma once

#include "platform/BitmapQL.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

// Pictures of image records made ready for drawing, so that a redraw neither
// reads files again nor rescales a picture it drew the same size before.
//
// A record's bitmap is known by its shared object (a changed picture is a new
// object); a picture file by its path, modification time and size. Entries of
// bitmaps that are gone and files that changed are dropped on the next use.
// The cache holds at most a fixed number of bytes, least recently used out.
class ImageCache
{
public:
    static ImageCache &Instance();

    // The bitmap with every pixel of colour key made fully transparent.
    QImage Keyed(const std::shared_ptr<const CBitmapQL> &bitmap, QRgb key);
    // A PNG or GIF file with its alpha or transparent palette entry; null
    // when the file is missing or cannot be decoded.
    QImage PictureFile(const QString &path);
    // picture (the result of one of the above or a record's bitmap image)
    // scaled smoothly to size; null when that would be larger than a cached
    // picture may be (the caller then lets the device stretch).
    QImage Scaled(const std::shared_ptr<const CBitmapQL> &bitmap, const QImage &picture, QSize size);
    QImage Scaled(const QString &path, const QImage &picture, QSize size);

    void Clear();
    // How many picture files were decoded since the start (for tests).
    int FileDecodes() const;
    int64_t Bytes() const;

    // Largest scaled picture kept, and the budget of the whole cache.
    static constexpr int64_t kMaxScaledPixels = int64_t(8) << 20;
    static constexpr int64_t kBudgetBytes = int64_t(256) << 20;

private:
    struct Entry {
        QImage image;
        std::weak_ptr<const CBitmapQL> bitmap; // bitmap entries: still the same object
        int64_t fileStamp = 0;                 // file entries: modification time
        int64_t fileSize = -1;
        uint64_t used = 0;
    };

    QImage ScaledLocked(const std::string &key, const Entry &proto, const QImage &picture, QSize size);
    Entry *FindBitmap(const std::string &key, const std::shared_ptr<const CBitmapQL> &bitmap);
    void Put(const std::string &key, Entry entry);
    void TrimLocked();

    mutable QMutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    int64_t m_bytes = 0;
    uint64_t m_tick = 0;
    int m_fileDecodes = 0;
};
