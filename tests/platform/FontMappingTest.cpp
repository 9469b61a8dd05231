/*
 * Checks that installing the substitutions maps each listed face to its installed family, that
 * Qt's substitute table then holds exactly that one family even after a second install, and that
 * Qt really resolves the face to it.
 */
#include "platform/FontMapping.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QStringList>

TEST(FontMapping, WindowsFacesResolveToTheInstalledJapaneseFaces)
{
    FontMapping::InstallSubstitutions();
    FontMapping::InstallSubstitutions(); // a second call adds nothing
    const struct {
        const char *face;
        const char *family;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto &c : cases) {
        const QString face = QString::fromUtf8(c.face);
        EXPECT_EQ(FontMapping::SubstituteFamily(face), QLatin1String(c.family));
        // Qt keeps substitutes in lower case.
        EXPECT_EQ(QFont::substitutes(face), QStringList{QString::fromLatin1(c.family).toLower()});
        QFont font(face);
        font.setPixelSize(16);
        // QFontInfo gives the face Qt actually picked, so this holds only where the family is
        // installed.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family)) << c.face;
    }
    // A family with no mapping comes back unchanged.
    EXPECT_EQ(FontMapping::SubstituteFamily("DejaVu Sans"), QStringLiteral("DejaVu Sans"));
}
