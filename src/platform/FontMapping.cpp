/*
 * Maps Windows face names that documents use onto installed Japanese families through one fixed
 * table that all three functions scan. InstallSubstitutions hands each pair to Qt's substitution
 * list, SubstituteFamily matches a face name exactly, and WindowsFace goes back from a family
 * case-insensitively, giving the first table entry for it when several names share a family.
 */
#include "platform/FontMapping.h"

#include <QFont>

namespace FontMapping
{

namespace
{

struct Mapping {
    const char *windowsName; // UTF-8
    const char *family;
};

constexpr Mapping kMappings[] = {
    {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS Gothic", "IPAGothic"},        {"MS PGothic", "IPAPGothic"},
    {"MS Mincho", "IPAMincho"},     {"MS PMincho", "IPAPMincho"},      {"ＭＳ ＵＩ ゴシック", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
};

} // namespace

void InstallSubstitutions()
{
    // The flag is set before the loop, so every later call returns at once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const Mapping &m : kMappings)
        QFont::insertSubstitution(QString::fromUtf8(m.windowsName), QString::fromLatin1(m.family));
}

QString SubstituteFamily(const QString &faceName)
{
    for (const Mapping &m : kMappings)
        if (faceName == QString::fromUtf8(m.windowsName))
            return QString::fromLatin1(m.family);
    return faceName;
}

// The family comparison ignores case, unlike the exact match in SubstituteFamily.
QString WindowsFace(const QString &family)
{
    for (const Mapping &m : kMappings)
        if (family.compare(QLatin1String(m.family), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(m.windowsName);
    return family;
}

} // namespace FontMapping
