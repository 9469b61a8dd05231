#pragma once

#include "model/UnitSettings.h"
#include "platform/BitmapQL.h"
#include "platform/DefFile.h"

#include <QString>

#include <cstdint>
#include <memory>

// A picture placed on the paper. While the document is open the picture
// lives in temporary files: tempN.bmp (ImageName) and, for a JPEG, PNG or GIF
// picture, the original file beside it as tempN.jpg, tempN.png or tempN.gif.
// When the document is written the bytes of one of them go into the record.
//
// Copies share the loaded bitmap; it is never changed once loaded.
class CVokImage : public CDefFile
{
public:
    enum Kind { KindBmp = 0, KindJpeg = 1, KindPng = 2, KindGif = 3 };

    int ImageID = 1;   // also the number N of the temporary files
    QString ImageName; // tempN.bmp; only ever set by MakeTempName, never read from a file
    int OffsetX = 0;   // centre, paper mm from the paper centre
    int OffsetY = 0;
    std::shared_ptr<const CBitmapQL> Bitmap; // not stored
    int ImageWidth = 50; // paper mm
    int ImageHeight = 50;
    int IMGLayer1 = 0;
    int IMGLayer2 = 0;
    int IMGImagegifflg = 0;     // 1: IMGImagegifcol is transparent
    int32_t IMGImagegifcol = 0; // COLORREF
    int IMGImagetype = KindBmp;
    // Device rectangle of the last drawing; not stored.
    // Recorded by the screen drawing pass, which draws from a const unit.
    mutable int DrawLeft = 0;
    mutable int DrawTop = 0;
    mutable int DrawRight = 0;
    mutable int DrawBottom = 0;

    // "temp<n>.<ext>".
    static QString TempFileName(int n, const char *ext);
    // The temporary file of this image with extension ext ("bmp", "jpg",
    // "png", "gif"); empty when the image has no temporary files.
    QString CompanionPath(const char *ext) const;
    bool HasTempFiles() const { return !ImageName.isEmpty(); }

    // Picks the first number N from ImageID on for which no tempN.* exists in
    // folder, sets ImageID to it and returns folder/tempN.bmp (also set as
    // ImageName). Numbers run 1 to 32000 and wrap; empty when none is free.
    QString MakeTempName(const QString &folder);

    // Loads ImageName into a new bitmap; false (no bitmap) when it cannot.
    bool LoadBitmap();
    // Deletes tempN.bmp, .gif, .png and .jpg; true when tempN.bmp existed.
    bool RemoveTempFiles() const;

    // Writes the record with the bytes of its picture file (see settings for
    // the previous version's form). 0 when a picture file cannot be read;
    // the message is shown through settings.
    int Write(Archive &ar, const char *name, const UnitSettings &settings) const;

    // Reads the record, putting each picture payload into new temporary
    // files in the settings' folder. Without settings payloads are skipped.
    using CDefFile::Load;
    int Load(Archive &ar, const char *name, const UnitSettings &settings);
    int OnReadData(QByteArrayView key, QByteArrayView value) override;
    int OnReadBlock(Archive &ar, QByteArrayView name) override;

    // The stored fields are equal (ImageName, bitmap and drawn rectangle aside).
    bool SameStoredFields(const CVokImage &o) const;
    // Not the codec's always-true comparison: say which fields count.
    bool operator==(const CVokImage &) const = delete;

private:
    // Points at the settings only while Load runs; copies do not take it.
    struct ReadingSettings
    {
        const UnitSettings *settings = nullptr;
        ReadingSettings() = default;
        ReadingSettings(const ReadingSettings &) {}
        ReadingSettings &operator=(const ReadingSettings &) { return *this; }
    };

    int ReadPictureBlock(Archive &ar, QByteArrayView name, const UnitSettings &settings);
    int ReadOldBitmapBlock(Archive &ar, QByteArrayView name, const UnitSettings &settings);
    QString EnsureTempName(const UnitSettings &settings);

    ReadingSettings m_reading;
};
