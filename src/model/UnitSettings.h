#pragma once

#include <QString>

class SettingsStore;
class UiPrompter;

// What a drawing unit takes from outside: where new temporary image files
// go, whether images are written in the previous version's form, and where
// messages are shown. A document fills one from the settings and shares it
// with its live unit and every snapshot of it.
struct UnitSettings
{
    QString tempFolder;             // empty: "Tmps" in the program folder
    bool saveOldVersion = false;    // app_saveoldver
    UiPrompter *prompter = nullptr; // none: messages are dropped

    // The temporary folder, created with its parents when missing.
    QString TempFolder() const;
    void Message(const QString &text) const;

    // From path_itizi_flg, path_set_forda and app_saveoldver.
    static UnitSettings FromStore(const SettingsStore &store, UiPrompter *prompter);
};
