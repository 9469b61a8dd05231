/*
 * Loads and saves the cached utility options through one list that pairs each member with its key,
 * so each option is read and written under the same key.
 */
#include "platform/AppSettings.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace
{

// Each cached member with its key, so that loading and saving share one list.
template <typename Settings, typename Fn> void forEachMember(Settings &s, Fn fn)
{
    using namespace SettingsKeys::Utility;
    fn(s.app_dpiaware, app_dpiaware);
    fn(s.app_linetyoku, app_linetyoku);
    fn(s.app_mousekyori, app_mousekyori);
    fn(s.app_gridallpita, app_gridallpita);
    fn(s.app_backup, app_backup);
    fn(s.app_strecheven, app_strecheven);
    fn(s.app_gazousita, app_gazousita);
    fn(s.app_undonum, app_undonum);
    fn(s.app_pattern_printbai, app_pattern_printbai);
    fn(s.app_printrealmode, app_printrealmode);
    fn(s.app_soutaimode, app_soutaimode);
    fn(s.app_hojonuriprt, app_hojonuriprt);
    fn(s.objhabascale, objhabascale);
}

} // namespace

void AppSettings::Load(const SettingsStore &store)
{
    // The template takes Settings as a type, so the same list serves Load with mutable members and
    // Save with const ones; each member is replaced by store.Read of its key.
    forEachMember(*this, [&](int &member, const SettingsIntKey &key) { member = store.Read(key); });
}

void AppSettings::Save(SettingsStore &store) const
{
    forEachMember(*this, [&](const int &member, const SettingsIntKey &key) { store.Write(key, member); });
}
