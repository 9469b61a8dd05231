#pragma once

// Helpers for tests of image records: a unit whose temporary folder is a
// fresh folder of the test, and images placed in it with real picture files.
#include "model/VokUnit.h"
#include "platform/ImageLib.h"
#include "platform/UiPrompter.h"

#include "test_env.h"
#include "test_images.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace ImageFixture {

// The transparent colour of the GIFs made here.
inline int32_t teal()
{
    return ImageLib::ColorrefOf(qRgb(0, 128, 128));
}

using TestImages::convert;
using TestImages::quadrants;
using TestImages::readFile;
using TestImages::rle4Bitmap;
using TestImages::writeFile;

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

struct Env
{
    QString folder = TestEnv::freshDir(QStringLiteral("tmps"));
    ScriptedPrompter prompter;
    std::shared_ptr<UnitSettings> settings = std::make_shared<UnitSettings>();

    Env()
    {
        settings->tempFolder = folder;
        settings->prompter = &prompter;
    }

    // Places an image of the kind: numbered by the unit, its files in the
    // temporary folder as the image command leaves them.
    CVokImage &add(CVokUnit &unit, int kind, const QImage &picture = quadrants())
    {
        CVokImage img;
        img.ImageID = unit.NewImageId();
        img.IMGImagetype = kind;
        img.OffsetX = 10 * kind - 7;
        img.OffsetY = -3 * kind;
        img.ImageWidth = 40 + kind;
        img.ImageHeight = 30 + kind;
        img.IMGLayer1 = 1;
        img.IMGLayer2 = kind + 1;
        img.MakeTempName(unit.Settings().TempFolder());
        const QImage flat = ImageLib::To24Bits(picture);
        switch (kind) {
        case CVokImage::KindJpeg:
            ImageLib::SaveJpeg(img.CompanionPath("jpg"), picture, 90);
            ImageLib::SaveBmp(img.ImageName, ImageLib::To24Bits(ImageLib::Load(img.CompanionPath("jpg"))));
            break;
        case CVokImage::KindPng:
            ImageLib::SavePng(img.CompanionPath("png"), picture);
            ImageLib::SaveBmp(img.ImageName, flat);
            break;
        case CVokImage::KindGif:
            ImageLib::SaveGif(img.CompanionPath("gif"), picture, ImageLib::GifKey::ByColour(teal()));
            break;
        default:
            ImageLib::SaveBmp(img.ImageName, flat);
        }
        img.LoadBitmap();
        return unit.images.Append(std::move(img));
    }
};

inline QByteArray written(const CVokUnit &unit)
{
    Archive ar;
    if (!unit.Write(ar, "VokUnit"))
        return {};
    return ar.buffer();
}

inline bool readUnit(CVokUnit &unit, const QByteArray &bytes)
{
    Archive ar = Archive::forReading(bytes);
    return unit.FindStart(ar, "VokUnit") && unit.Load(ar, "VokUnit");
}

} // namespace ImageFixture
