#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QSettings;
struct SettingsIntKey;
struct SettingsStringKey;

// The user's settings: sections of keyed integers and strings, each read
// with a default. Backed by an INI file, by default
// $XDG_CONFIG_HOME/Tesmor/Tesmor.ini; tests pass a file of their own.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // A stored value that does not hold a number reads as 0; a missing one as def.
    int ReadInt(const char *section, const char *key, int def) const;
    QString ReadString(const char *section, const char *key, const QString &def) const;
    bool Contains(const char *section, const char *key) const;

    // Reads and writes of the keys of SettingsKeys.h, each with its fallback.
    int Read(const SettingsIntKey &k) const;
    QString Read(const SettingsStringKey &k) const;
    // A string key holding a decimal number; a missing key parses its fallback.
    double ReadDouble(const SettingsStringKey &k) const;
    // A string key holding a decimal integer (colours); text that is not a
    // number reads as 0.
    int ReadTextInt(const SettingsStringKey &k) const;
    bool Write(const SettingsIntKey &k, int value);
    bool Write(const SettingsStringKey &k, const QString &value);
    // Numbers held as text, written independently of the locale: decimal
    // integers, and fixed notation with the given decimals ("%f" by default).
    bool WriteTextInt(const SettingsStringKey &k, int32_t value);
    bool WriteTextDouble(const SettingsStringKey &k, double value, int decimals = 6);

    bool WriteInt(const char *section, const char *key, int value);
    bool WriteString(const char *section, const char *key, const QString &value);
    void Remove(const char *section, const char *key);

    // Writes pending changes to the file; false when the file cannot be written.
    bool Sync();
    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
