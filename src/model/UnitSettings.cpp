/*
 * Works out where new temporary image files go and passes messages to an optional prompter.
 * FromStore builds the settings from the store. TempFolder creates its folder on every call, so a
 * caller can write into the returned path straight away.
 */
#include "model/UnitSettings.h"

#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

QString UnitSettings::TempFolder() const
{
    const QString folder = tempFolder.isEmpty()
                               ? AppPaths::MixPath(AppPaths::ProgramFolder(), QStringLiteral("Tmps"))
                               : tempFolder;
    AppPaths::CreateMultiDirectory(folder);
    return folder;
}

void UnitSettings::Message(const QString &text) const
{
    if (prompter)
        prompter->Message(text);
}

UnitSettings UnitSettings::FromStore(const SettingsStore &store, UiPrompter *prompter)
{
    namespace U = SettingsKeys::Utility;
    UnitSettings s;
    // With the flag off, tempFolder stays empty and TempFolder falls back to Tmps under the
    // program folder.
    if (store.Read(U::path_itizi_flg)) {
        s.tempFolder = store.Read(U::path_set_forda);
        if (s.tempFolder.isEmpty()) // the setting's own default: the program folder
            s.tempFolder = AppPaths::ProgramFolder();
    }
    s.saveOldVersion = store.Read(U::app_saveoldver) != 0;
    s.prompter = prompter;
    return s;
}
