#pragma once

#include <QString>

// The Windows face names that documents name, mapped onto the Japanese faces
// installed here ("ＭＳ ゴシック" → IPAGothic and so on).
namespace FontMapping
{

// Registers the substitutions with Qt's font matching. Call once at start,
// after the Gui application exists; later calls do nothing more.
void InstallSubstitutions();

// The installed family used for a document's face name, or the name itself
// when it needs no substitution.
QString SubstituteFamily(const QString &faceName);

// The Windows face name that maps onto an installed family (the first one
// listed, e.g. IPAGothic → "ＭＳ ゴシック"), or the family itself.
QString WindowsFace(const QString &family);

} // namespace FontMapping
