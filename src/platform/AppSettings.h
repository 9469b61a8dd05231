#pragma once

#include "platform/SettingsKeys.h"

class SettingsStore;

// The application-wide options read once at start (section QV_T_UTILITY).
// The options dialogs write them back and update this copy.
struct AppSettings {
#define TESMOR_FALLBACK(name) SettingsKeys::Utility::name.fallback
    int app_dpiaware = TESMOR_FALLBACK(app_dpiaware);     // screen dots per inch of the previous run
    int app_linetyoku = TESMOR_FALLBACK(app_linetyoku);   // line tool starts with horizontal/vertical lock
    int app_mousekyori = TESMOR_FALLBACK(app_mousekyori); // distance from the first point beside the pointer
    int app_gridallpita = TESMOR_FALLBACK(app_gridallpita); // with grid snapping on, always snap
    int app_backup = TESMOR_FALLBACK(app_backup);           // keep a backup when saving
    int app_strecheven = TESMOR_FALLBACK(app_strecheven);   // stretching a part keeps its aspect ratio
    int app_gazousita = TESMOR_FALLBACK(app_gazousita);     // images below the map instead of above
    int app_undonum = TESMOR_FALLBACK(app_undonum);         // undo depth
    int app_pattern_printbai = TESMOR_FALLBACK(app_pattern_printbai); // enlarge fill patterns in print
    int app_printrealmode = TESMOR_FALLBACK(app_printrealmode);
    int app_soutaimode = TESMOR_FALLBACK(app_soutaimode);
    int app_hojonuriprt = TESMOR_FALLBACK(app_hojonuriprt); // print filled shapes drawn with auxiliary lines
    int objhabascale = TESMOR_FALLBACK(objhabascale); // keep linear-object widths when the map size changes
#undef TESMOR_FALLBACK

    void Load(const SettingsStore &store);
    void Save(SettingsStore &store) const;
};
