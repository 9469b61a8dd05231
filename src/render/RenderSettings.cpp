#include "render/RenderSettings.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

// Fills the application-setting fields of a RenderConfig from the settings store, reading each
// nonzero stored value as true; the fields not read here keep their defaults.
RenderConfig RenderConfigFromSettings(const SettingsStore &store)
{
    namespace U = SettingsKeys::Utility;
    RenderConfig cfg;
    cfg.imagesBelow = store.Read(U::app_gazousita) != 0;
    cfg.whiteStaysWhite = store.Read(U::app_text_sirokuro_wit) != 0;
    cfg.printAuxFilled = store.Read(U::app_hojonuriprt) != 0;
    cfg.patternPrintEnlarge = store.Read(U::app_pattern_printbai) != 0;
    cfg.printRealMode = store.Read(U::app_printrealmode) != 0;
    cfg.riverWaves = store.Read(SettingsKeys::PlotMenu::kasen_nami) != 0;
    cfg.widthsOnPaper = store.Read(U::objhabascale) != 0;
    cfg.stretchRotate = store.Read(U::app_strechmode) != 0;
    const int dpi = store.Read(U::app_dpiaware);
    // A dpi outside 1..1999, such as a stored 0, falls back to 96.
    cfg.dpiAware = dpi > 0 && dpi < 2000 ? dpi : 96;
    return cfg;
}
