/*
 * Wraps one QSettings in INI format and turns each section and key into a single "section/key"
 * path before every read, write, removal or lookup. The typed key records go through the plain
 * section/key methods. Numbers kept as text go through NumberText in both directions, so their
 * text does not depend on the locale. Writes stay with QSettings until Sync() or until QSettings
 * writes them itself.
 */
#include "platform/SettingsStore.h"

#include "platform/NumberText.h"
#include "platform/SettingsKeys.h"

#include <QSettings>

namespace {
// QSettings reads '/' as its group separator, so section "View" and key "Zoom" become "View/Zoom",
// stored under [View] in the INI file. Both names are read as Latin-1.
QString fullKey(const char *section, const char *key)
{
    return QLatin1String(section) + QLatin1Char('/') + QLatin1String(key);
}
} // namespace

// User scope, with the given organisation and application names, decides where the INI file lives.
SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Tesmor"), QStringLiteral("Tesmor")))
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::ReadInt(const char *section, const char *key, int def) const
{
    const QVariant v = m_settings->value(fullKey(section, key));
    if (!v.isValid())
        return def;
    // The value is parsed from its text rather than converted by QVariant, so integer keys and
    // text-number keys share one parser. toLatin1 turns any character outside Latin-1 into '?'
    // before parsing.
    return NumberText::parseInt(v.toString().toLatin1());
}

QString SettingsStore::ReadString(const char *section, const char *key, const QString &def) const
{
    const QVariant v = m_settings->value(fullKey(section, key));
    return v.isValid() ? v.toString() : def;
}

bool SettingsStore::Contains(const char *section, const char *key) const
{
    return m_settings->contains(fullKey(section, key));
}

int SettingsStore::Read(const SettingsIntKey &k) const
{
    return ReadInt(k.section, k.key, k.fallback);
}

QString SettingsStore::Read(const SettingsStringKey &k) const
{
    // The record keeps its fallback as UTF-8 bytes, which are converted only when the key is
    // missing.
    return ReadString(k.section, k.key, QString::fromUtf8(k.fallback));
}

double SettingsStore::ReadDouble(const SettingsStringKey &k) const
{
    // A missing key parses the fallback text, so the fallback goes through the same parser as a
    // stored value.
    return NumberText::parseDouble(Read(k).toLatin1());
}

int SettingsStore::ReadTextInt(const SettingsStringKey &k) const
{
    return NumberText::parseInt(Read(k).toLatin1());
}

bool SettingsStore::WriteTextInt(const SettingsStringKey &k, int32_t value)
{
    return Write(k, QString::fromLatin1(NumberText::formatInt(value)));
}

bool SettingsStore::WriteTextDouble(const SettingsStringKey &k, double value, int decimals)
{
    return Write(k, QString::fromLatin1(NumberText::formatFixed(value, decimals)));
}

bool SettingsStore::Write(const SettingsIntKey &k, int value)
{
    return WriteInt(k.section, k.key, value);
}

bool SettingsStore::Write(const SettingsStringKey &k, const QString &value)
{
    return WriteString(k.section, k.key, value);
}

bool SettingsStore::WriteInt(const char *section, const char *key, int value)
{
    m_settings->setValue(fullKey(section, key), value);
    // setValue reports nothing, so every write returns true; write failures show up only in
    // Sync().
    return true;
}

bool SettingsStore::WriteString(const char *section, const char *key, const QString &value)
{
    m_settings->setValue(fullKey(section, key), value);
    return true;
}

void SettingsStore::Remove(const char *section, const char *key)
{
    m_settings->remove(fullKey(section, key));
}

bool SettingsStore::Sync()
{
    m_settings->sync();
    // status() reflects the sync that just ran, so an unwritable file gives false here.
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::FileName() const
{
    return m_settings->fileName();
}
