/*
 * Defines every settings key as a compile-time constant, generated from one X-macro table per
 * section. Each table applies its first macro parameter to its integer rows and its second to its
 * string rows. The section list runs every table three times through a namespace builder: once to
 * define a key constant per row, and once each to gather the integer and the string constants'
 * addresses into null-terminated arrays. A key's section string comes from the section list and
 * its key string from the row's identifier, so the C++ name is also the stored name. Because the
 * constants are inline constexpr, each has one definition however many files include this header.
 */
#pragma once

// Every section, key and fallback of the settings store, defined once.
//
// Each section is one table below: a row per key with its fallback (the value
// a read returns when the key is missing). Rows of document-level sections
// may give a second, first-run value: what a new document takes while
// `registset` is still 0. Rows without one use the fallback for both.
//
//   TESMOR_INT(name, fallback [, firstRun])     an integer key
//   TESMOR_STR(name, "fallback" [, "firstRun"]) a string key (numbers held as
//                                               text: doubles, colours)
//
// Each row becomes a constant SettingsKeys::<Section>::<name> that the store's
// Read and Write take:
//
//   const int undo = store.Read(SettingsKeys::Utility::app_undonum);
//
// To add a key, add a row to its section's table; nothing else is needed.

#define TESMOR_SETTINGS_UTILITY(TESMOR_INT, TESMOR_STR)                                          \
    /* cached by the application at start */                                                    \
    TESMOR_INT(app_dpiaware, 96)                                                                 \
    TESMOR_INT(app_linetyoku, 0)                                                                 \
    TESMOR_INT(app_mousekyori, 0)                                                                \
    TESMOR_INT(app_gridallpita, 1)                                                               \
    TESMOR_INT(app_backup, 1)                                                                    \
    TESMOR_INT(app_strecheven, 1)                                                                \
    TESMOR_INT(app_gazousita, 0)                                                                 \
    TESMOR_INT(app_undonum, 20)                                                                  \
    TESMOR_INT(app_pattern_printbai, 0)                                                          \
    TESMOR_INT(app_printrealmode, 0)                                                             \
    TESMOR_INT(app_soutaimode, 0)                                                                \
    TESMOR_INT(app_hojonuriprt, 1)                                                               \
    TESMOR_INT(objhabascale, 0)                                                                  \
    /* main window and first run */                                                              \
    TESMOR_INT(registset, 0)                                                                     \
    TESMOR_INT(barstate, 0)                                                                      \
    TESMOR_INT(zutool, 1)                                                                        \
    TESMOR_INT(grptool, 1)                                                                       \
    TESMOR_INT(linetool, 1)                                                                      \
    /* minutes between recovery copies of a modified document (may be a    */                   \
    /* fraction; 0 switches them off)                                       */                   \
    TESMOR_STR(app_recoverymin, "5")                                                             \
    /* images, stretching, monochrome text */                                                    \
    TESMOR_INT(app_saveoldver, 0)                                                                \
    TESMOR_INT(app_strechmode, 1)                                                                \
    TESMOR_INT(app_text_sirokuro_wit, 0)                                                         \
    /* zoom */                                                                                   \
    TESMOR_INT(app_zoomjyouzi, 0)                                                                \
    TESMOR_INT(zoomupold, 0)                                                                     \
    /* free-hand roads */                                                                        \
    TESMOR_INT(obj_nameraka_notsyusei, 0)                                                        \
    /* settings folder (empty: the program folder) and what lives there */                       \
    TESMOR_STR(path_set_forda, "")                                                               \
    TESMOR_INT(path_data_flg, 0)                                                                 \
    TESMOR_INT(path_inyou_flg, 0)                                                                \
    TESMOR_INT(path_back_flg, 0)                                                                 \
    TESMOR_INT(path_itizi_flg, 0)                                                                \
    TESMOR_INT(path_assyuku_flg, 0)                                                              \
    /* line tools */                                                                             \
    TESMOR_STR(tool_nisen_l, "10")                                                               \
    TESMOR_STR(tool_nisen_r, "10")                                                               \
    TESMOR_INT(tool_nijyuusen_rbunkatu, 24)                                                      \
    /* hatch patterns */                                                                         \
    TESMOR_INT(hach_combo, 0)                                                                    \
    TESMOR_STR(hach_kakudo, "0")                                                                 \
    TESMOR_STR(hach_kankaku, "3")                                                                \
    TESMOR_STR(hach_kankaku2, "3")                                                               \
    TESMOR_STR(hach_kitenx, "0")                                                                 \
    TESMOR_STR(hach_kiteny, "0")                                                                 \
    TESMOR_STR(hach_pich, "1")                                                                   \
    /* measurement result forms */                                                               \
    TESMOR_INT(sokuteitani, 0)                                                                   \
    TESMOR_INT(sokutei_tou, 0)                                                                   \
    /* parts palette and placement */                                                            \
    TESMOR_INT(buhin_selectidx, -1)                                                              \
    TESMOR_INT(buhin_selectidx_s, 0)                                                             \
    TESMOR_INT(buhin_nowpage, 0)                                                                 \
    TESMOR_INT(buhin_itiran, 0)                                                                  \
    TESMOR_INT(buhin_renzoku, 0)                                                                 \
    TESMOR_INT(buhin_haiti_muki, 1)                                                              \
    TESMOR_STR(buhin_haiti_mukikakudo, "0")                                                      \
    TESMOR_INT(buhin_haiti_ookisa, 1)                                                            \
    TESMOR_STR(buhin_haiti_ookisa_bai_t, "1")                                                    \
    TESMOR_STR(buhin_haiti_ookisa_bai_y, "1")                                                    \
    TESMOR_STR(buhin_haiti_ookisa_kazu_t, "1000")                                                \
    TESMOR_STR(buhin_haiti_ookisa_kazu_y, "1000")                                                \
    TESMOR_INT(haiti_mauseiti, 0)                                                                \
    /* image export */                                                                           \
    TESMOR_INT(gazououtput_type, 0)                                                              \
    TESMOR_INT(gazou_jpeg_atu, 100)                                                              \
    TESMOR_INT(app_gazoubai, 1)                                                                  \
    TESMOR_INT(app_gazou_justsize, 1)                                                            \
    TESMOR_INT(app_gazou_outzoom, 1)                                                             \
    /* texts follow the map size when it changes */                                              \
    TESMOR_INT(scale_mozisyuku, 1)                                                               \
    /* printing */                                                                               \
    TESMOR_INT(printer_err, 0)

// Unlike the Utility table, several rows here carry a second, first-run value: laygray, c_d_huchi,
// c_d_color, c_k_huchi and c_k_color. For laygray a missing key reads as 1, while a new document
// made with registset still 0 takes 0; c_d_huchi goes the other way, 0 and 1. Units follow the
// group comments, so c_wide2's 15 is a half-width of 1.5 print mm (a full width of 3.0 mm), and
// c_toutatu_car's 420 is 42.0 km/h. The namebox_font fallback is a non-ASCII literal, so the
// source file's encoding and the compiler's execution character set decide its bytes.
#define TESMOR_SETTINGS_PLOTMENU(TESMOR_INT, TESMOR_STR)                                         \
    /* paper, scale and display */                                                               \
    TESMOR_INT(ensize, 0)                                                                        \
    TESMOR_INT(sizeuserx, 297)                                                                   \
    TESMOR_INT(sizeusery, 210)                                                                   \
    TESMOR_INT(sirokuro, 0)                                                                      \
    TESMOR_INT(qv3d, 0)                                                                          \
    TESMOR_INT(gradation_view, 1)                                                                \
    TESMOR_INT(scale, 10)                                                                        \
    TESMOR_INT(sunpotextheight, 3)                                                               \
    TESMOR_INT(movexx, 1)                                                                        \
    TESMOR_INT(moveyy, 1)                                                                        \
    TESMOR_INT(imagew, 60)                                                                       \
    TESMOR_INT(imageh, 60)                                                                       \
    TESMOR_INT(laygray, 1, 0)                                                                    \
    /* line widths: print edge factor, screen and print widths of classes 1-10 */               \
    TESMOR_INT(linehutosa, 1)                                                                    \
    TESMOR_INT(linehutosag_0, 1)                                                                 \
    TESMOR_INT(linehutosag_1, 2)                                                                 \
    TESMOR_INT(linehutosag_2, 2)                                                                 \
    TESMOR_INT(linehutosag_3, 2)                                                                 \
    TESMOR_INT(linehutosag_4, 2)                                                                 \
    TESMOR_INT(linehutosag_5, 3)                                                                 \
    TESMOR_INT(linehutosag_6, 3)                                                                 \
    TESMOR_INT(linehutosag_7, 3)                                                                 \
    TESMOR_INT(linehutosag_8, 4)                                                                 \
    TESMOR_INT(linehutosag_9, 4)                                                                 \
    TESMOR_INT(linehutosap_0, 3)                                                                 \
    TESMOR_INT(linehutosap_1, 6)                                                                 \
    TESMOR_INT(linehutosap_2, 9)                                                                 \
    TESMOR_INT(linehutosap_3, 10)                                                                \
    TESMOR_INT(linehutosap_4, 12)                                                                \
    TESMOR_INT(linehutosap_5, 14)                                                                \
    TESMOR_INT(linehutosap_6, 16)                                                                \
    TESMOR_INT(linehutosap_7, 18)                                                                \
    TESMOR_INT(linehutosap_8, 19)                                                                \
    TESMOR_INT(linehutosap_9, 20)                                                                \
    /* end points: diameters of the size classes (print mm) and the current class */             \
    TESMOR_STR(keij_pich_1, "1.8")                                                               \
    TESMOR_STR(keij_pich_2, "3.0")                                                               \
    TESMOR_STR(keij_pich_3, "4.5")                                                               \
    TESMOR_STR(keij_pich_4, "7.5")                                                               \
    TESMOR_STR(keij_pich_5, "11.0")                                                              \
    TESMOR_INT(yawide, 1)                                                                        \
    /* dash patterns (mm); dashdot_3 is written but never read back */                          \
    TESMOR_STR(linepich_dash_0, "3.75")                                                          \
    TESMOR_STR(linepich_dash_1, "1.25")                                                          \
    TESMOR_STR(linepich_dot_0, "1.25")                                                           \
    TESMOR_STR(linepich_dot_1, "1.25")                                                           \
    TESMOR_STR(linepich_dashdot_0, "6.25")                                                       \
    TESMOR_STR(linepich_dashdot_1, "1.25")                                                       \
    TESMOR_STR(linepich_dashdot_2, "1.25")                                                       \
    TESMOR_STR(linepich_dashdot_3, "1.25")                                                       \
    TESMOR_STR(linepich_dashdotdot_0, "3.25")                                                    \
    TESMOR_STR(linepich_dashdotdot_1, "1.25")                                                    \
    TESMOR_STR(linepich_dashdotdot_2, "1.25")                                                    \
    TESMOR_STR(linepich_dashdotdot_3, "1.25")                                                    \
    TESMOR_STR(linepich_dashdotdot_4, "1.25")                                                    \
    TESMOR_STR(linepich_dashdotdot_5, "1.25")                                                    \
    /* linear-object half-widths of classes 0-4, tenths of a print mm */                        \
    TESMOR_INT(c_wide0, 3)                                                                       \
    TESMOR_INT(c_wide1, 8)                                                                       \
    TESMOR_INT(c_wide2, 15)                                                                      \
    TESMOR_INT(c_wide3, 25)                                                                      \
    TESMOR_INT(c_wide4, 50)                                                                      \
    /* road preset */                                                                            \
    TESMOR_INT(c_d_tanten, 0)                                                                    \
    TESMOR_INT(c_d_huchi, 0, 1)                                                                  \
    TESMOR_INT(c_d_habatype, 2)                                                                  \
    TESMOR_INT(c_d_centerline, 0)                                                                \
    TESMOR_STR(c_d_color, "0", "12632256") /* 0xC0C0C0 */                                        \
    TESMOR_STR(c_dhuchi_color, "0")                                                              \
    TESMOR_STR(c_d_centerlinepich, "3.0")                                                        \
    /* railway preset */                                                                         \
    TESMOR_INT(c_t_tanten, 0)                                                                    \
    TESMOR_INT(c_t_habatype, 2)                                                                  \
    TESMOR_INT(c_t_traintype, 0)                                                                 \
    TESMOR_STR(c_t_dtrainkankaku, "4.0")                                                         \
    TESMOR_STR(c_t_color, "0")                                                                   \
    /* river preset */                                                                           \
    TESMOR_INT(c_k_tanten, 0)                                                                    \
    TESMOR_INT(c_k_habatype, 2)                                                                  \
    TESMOR_INT(c_k_huchi, 0, 1)                                                                  \
    TESMOR_STR(c_k_color, "0", "16777077") /* 0xFFFF75 */                                        \
    TESMOR_STR(c_khuchi_color, "0")                                                              \
    /* bridge and tunnel preset */                                                               \
    TESMOR_INT(c_bd_type, 1)                                                                     \
    TESMOR_INT(c_bd_tntype, 1)                                                                   \
    TESMOR_INT(c_bd_habatype, 2)                                                                 \
    TESMOR_STR(c_bd_color, "0")                                                                  \
    TESMOR_STR(c_bd_nakacolor, "16777215")                                                       \
    TESMOR_STR(c_bd_habaiti, "1.4")                                                              \
    /* arrival-time speeds, tenths of km/h */                                                    \
    TESMOR_INT(c_toutatu_toho, 40)                                                               \
    TESMOR_INT(c_toutatu_car, 420)                                                               \
    /* the user's own colours of the colour palettes and the slot written next */               \
    TESMOR_INT(ln_orgcolor_cnt, 0)                                                               \
    TESMOR_STR(ln_orgcolor_0, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_1, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_2, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_3, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_4, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_5, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_6, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_7, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_8, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_9, "16777215")                                                        \
    TESMOR_STR(ln_orgcolor_10, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_11, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_12, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_13, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_14, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_15, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_16, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_17, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_18, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_19, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_20, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_21, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_22, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_23, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_24, "16777215")                                                       \
    TESMOR_STR(ln_orgcolor_25, "16777215")                                                       \
    /* decorated text */                                                                         \
    TESMOR_STR(text_huchicol1, "0")                                                              \
    TESMOR_STR(text_huchicol2, "0")                                                              \
    TESMOR_STR(text_huchiatsumi, "1")                                                            \
    TESMOR_STR(text_huchisize, "10")                                                             \
    /* text and name-box tools */                                                                \
    TESMOR_INT(mozi_kakudo, 0)                                                                   \
    TESMOR_STR(namebox_font, "ＭＳ ゴシック")                                                    \
    /* river waves in monochrome */                                                              \
    TESMOR_INT(kasen_nami, 1)                                                                    \
    /* image export */                                                                           \
    TESMOR_INT(gazou_size, 0)                                                                    \
    TESMOR_INT(gazou_size_w, 640)                                                                \
    TESMOR_INT(gazou_size_h, 640)                                                                \
    TESMOR_INT(gazou_toukagif, 0)                                                                \
    TESMOR_INT(gazou_hoseinasi, 1)                                                               \
    /* format file used for new drawings, image choice */                                        \
    TESMOR_INT(config_format, 0)                                                                 \
    TESMOR_STR(config_formatpath, "")                                                            \
    TESMOR_INT(config_gazouchoise, 2)

// The document's default text font; while `registset` is 0 a new document
// takes CFontMenu's own defaults instead.
#define TESMOR_SETTINGS_FONTMENU(TESMOR_INT, TESMOR_STR)                                         \
    TESMOR_STR(height, "")                                                                       \
    TESMOR_STR(width, "")                                                                        \
    TESMOR_STR(escape, "")                                                                       \
    TESMOR_STR(orient, "")                                                                       \
    TESMOR_STR(weight, "")                                                                       \
    TESMOR_STR(color, "")                                                                        \
    TESMOR_STR(size, "")                                                                         \
    TESMOR_INT(italic, 0)                                                                        \
    TESMOR_INT(underline, 0)                                                                     \
    TESMOR_INT(strikeout, 0)                                                                     \
    TESMOR_INT(charset, 0)                                                                       \
    TESMOR_INT(outprecision, 0)                                                                  \
    TESMOR_INT(clipprecision, 0)                                                                 \
    TESMOR_INT(pitchandfamily, 0)                                                                \
    TESMOR_STR(name, "")                                                                         \
    TESMOR_STR(kankaku, "0")                                                                     \
    TESMOR_STR(gyoukan, "0")                                                                     \
    TESMOR_INT(b_back, 0)                                                                        \
    TESMOR_STR(b_color, "16777215")

// This table has integer rows only, so the builder leaves GridMenu::kStringKeys holding just its
// terminating nullptr. Two rows give first-run values, in opposite directions: memori reads as 0
// when missing but a new document takes 1 while registset is 0, and memtype reads as 1 but starts
// a new document at 0. wgrid and dgrid both fall back to 100 and, with one value each, start new
// documents at 100 too.
#define TESMOR_SETTINGS_GRIDMENU(TESMOR_INT, TESMOR_STR)                                         \
    TESMOR_INT(visible, 0)                                                                       \
    TESMOR_INT(kyutyaku, 0)                                                                      \
    TESMOR_INT(wgrid, 100)                                                                       \
    TESMOR_INT(dgrid, 100)                                                                       \
    TESMOR_INT(memori, 0, 1)                                                                     \
    TESMOR_INT(memtype, 1, 0)

// The window rectangle's fallbacks depend on the work area (see
// MainWindowPlacement); the zeros here are never used as such.
#define TESMOR_SETTINGS_LAYOUTSIZE(TESMOR_INT, TESMOR_STR)                                       \
    TESMOR_INT(left, 0)                                                                          \
    TESMOR_INT(right, 0)                                                                         \
    TESMOR_INT(top, 0)                                                                           \
    TESMOR_INT(bottom, 0)                                                                        \
    TESMOR_INT(maximize_ex, 0)

// The tool bars' and panels' places, as the main window saves them (base64).
#define TESMOR_SETTINGS_BARSTATE(TESMOR_INT, TESMOR_STR) TESMOR_STR(layout, "")

// The last four documents, most recent first.
#define TESMOR_SETTINGS_RECENTLIST(TESMOR_INT, TESMOR_STR)                                       \
    TESMOR_STR(Recent1, "")                                                                      \
    TESMOR_STR(Recent2, "")                                                                      \
    TESMOR_STR(Recent3, "")                                                                      \
    TESMOR_STR(Recent4, "")

// The sections: C++ namespace, section name, table.
#define TESMOR_SETTINGS_SECTIONS(SECTION)                                                        \
    SECTION(Utility, "QV_T_UTILITY", TESMOR_SETTINGS_UTILITY)                                    \
    SECTION(PlotMenu, "QV_T_PlotMenu", TESMOR_SETTINGS_PLOTMENU)                                 \
    SECTION(FontMenu, "QV_T_FontMenu", TESMOR_SETTINGS_FONTMENU)                                 \
    SECTION(GridMenu, "QV_T_GridMenu", TESMOR_SETTINGS_GRIDMENU)                                 \
    SECTION(LayoutSize, "QV_T_LAYOUTSIZE", TESMOR_SETTINGS_LAYOUTSIZE)                           \
    SECTION(RecentList, "QV_T_RecentList", TESMOR_SETTINGS_RECENTLIST)                           \
    SECTION(BarState, "Tesmor-BarState", TESMOR_SETTINGS_BARSTATE)

// An integer setting: where it lives and what a missing value reads as.
struct SettingsIntKey
{
    // Points at the owning namespace's kSection array, such as "QV_T_UTILITY" for every key in
    // SettingsKeys::Utility. Because kSection is an inline constexpr array, all keys of one
    // section hold the same address in every translation unit, and different sections hold
    // different addresses. The text is the section's name for where the value lives, so editing a
    // name in the section list moves every key of that section to a new place.
    const char *section;
    // The row's identifier turned into text by the # operator, so TESMOR_INT(app_undonum, 20)
    // gives "app_undonum". Renaming the identifier in a table therefore also renames the stored
    // key, and a value written under the old spelling no longer matches it. Identifiers within one
    // section must differ, because each is also a C++ name in that section's namespace. The same
    // identifier may appear again in another section, which is a separate namespace.
    const char *key;
    // The row's first value, placed here by TESMOR_SETTINGS_ARG1. For a row with one value it
    // equals firstRun, so app_undonum holds 20 in both fields; for laygray it is 1 while firstRun
    // is 0. Negative values are allowed, as buhin_selectidx shows by falling back to -1.
    int fallback;
    // Taken from the row's second value through TESMOR_SETTINGS_ARG2, or copied from the fallback
    // when the row gives none. It is therefore never left unset, and it can be used during first
    // run without checking whether the row had two values.
    int firstRun; // the value of a new document while `registset` is 0
};

// A string setting (text, or a number held as text).
struct SettingsStringKey
{
    // Like SettingsIntKey::section, this is the address of the owning namespace's kSection. A
    // section's integer and string keys share that address, so both kinds of key from one table
    // name the same section.
    const char *section;
    // The row's identifier as text, made by # just as for integer keys. FontMenu's rows named name
    // and size yield the keys "name" and "size" in the section "QV_T_FontMenu".
    const char *key;
    // A pointer to a string literal with static storage, so it stays valid for the whole run and,
    // being const char, is not written through. It may be empty, as path_set_forda's is; that
    // table's comment reads an empty value as the program folder. Numbers are held as text too, so
    // keij_pich_1's fallback arrives as the characters "1.8", and anything that needs a double has
    // to convert it.
    const char *fallback;
    // The row's second string or, when the row has none, a literal with the same text as fallback.
    // c_d_color falls back to "0", but a new document made while registset is 0 starts with
    // "12632256"; c_k_color likewise pairs "0" with "16777077".
    const char *firstRun;
};

namespace SettingsKeys {

// A row's fallback is its first value; its first-run value its last.
#define TESMOR_SETTINGS_ARG1(a, ...) a
// ARG1 yields its first argument and ARG2 its second, ignoring the rest. The row macros always
// append extra arguments, so that even a one-value row leaves something for the trailing ... to
// take. For example, ARG1(20, ) gives 20 with an empty tail, ARG2(20, 20) gives 20 again, and
// ARG2(1, 0, 1, 0) gives 0. Without the appended copy, ARG2 called with a single value would have
// no second argument to return.
#define TESMOR_SETTINGS_ARG2(a, b, ...) b
// Defines one SettingsIntKey constant named after the row, with kSection resolved inside the
// section namespace that the builder opens around the table. The fallback comes from ARG1 over the
// row's values plus an empty argument, and the first-run value comes from ARG2 over those values
// written twice. Tracing TESMOR_INT(laygray, 1, 0): ARG1(1, 0, ) is 1 and ARG2(1, 0, 1, 0) is 0,
// giving {kSection, "laygray", 1, 0}. TESMOR_INT(scale, 10) expands to ARG2(10, 10), giving
// {kSection, "scale", 10, 10}.
#define TESMOR_SETTINGS_INT_ROW(name, ...)                                                       \
    inline constexpr SettingsIntKey name{kSection, #name, TESMOR_SETTINGS_ARG1(__VA_ARGS__, ),   \
                                         TESMOR_SETTINGS_ARG2(__VA_ARGS__, __VA_ARGS__)};
// The string counterpart of the integer row macro, with the same ARG1 and ARG2 expansion.
// TESMOR_STR(c_k_color, "0", "16777077") becomes {kSection, "c_k_color", "0", "16777077"}, and a
// one-value row such as TESMOR_STR(hach_pich, "1") puts the text "1" in both fields. The addresses
// of string literals are constant expressions, which is what lets these keys be constexpr.
#define TESMOR_SETTINGS_STR_ROW(name, ...)                                                       \
    inline constexpr SettingsStringKey name{kSection, #name, TESMOR_SETTINGS_ARG1(__VA_ARGS__, ), \
                                            TESMOR_SETTINGS_ARG2(__VA_ARGS__, __VA_ARGS__)};
// In the builder the table is run with this macro for integer rows and TESMOR_SETTINGS_SKIP for
// string rows, so kIntKeys gets each integer constant's address followed by a comma, in table
// order. The comma after the last address lets the closing nullptr follow directly. The addresses
// refer to constants that the same namespace has just defined, which is why the arrays must come
// after the rows.
#define TESMOR_SETTINGS_INT_ENTRY(name, ...) &name,
// The mirror of the integer entry macro for kStringKeys, run with SKIP in the integer position.
// For RecentList the four Recent rows give {&Recent1, &Recent2, &Recent3, &Recent4, nullptr},
// while BarState's single layout row gives {&layout, nullptr}.
#define TESMOR_SETTINGS_STR_ENTRY(name, ...) &name,
// Expands to nothing, dropping the rows of the other kind from each array. Its variadic part takes
// one value or two, so rows with a first-run value are dropped the same way. When a section has no
// rows of one kind, as BarState has no integer rows, the array holds only its terminating nullptr,
// which also keeps it from being a zero-length array, which C++ does not allow.
#define TESMOR_SETTINGS_SKIP(name, ...)
// Each section namespace also lists its keys, null-terminated, in kIntKeys
// and kStringKeys.
#define TESMOR_SETTINGS_SECTION_NS(ns, sectionName, table)                                       \
    namespace ns {                                                                               \
    inline constexpr char kSection[] = sectionName;                                              \
    table(TESMOR_SETTINGS_INT_ROW, TESMOR_SETTINGS_STR_ROW)                                      \
    inline constexpr const SettingsIntKey *kIntKeys[] = {                                        \
        table(TESMOR_SETTINGS_INT_ENTRY, TESMOR_SETTINGS_SKIP) nullptr};                         \
    inline constexpr const SettingsStringKey *kStringKeys[] = {                                  \
        table(TESMOR_SETTINGS_SKIP, TESMOR_SETTINGS_STR_ENTRY) nullptr};                         \
    }
// Expands the section list once, producing for each of its rows a namespace such as
// SettingsKeys::PlotMenu. Each holds kSection, one constant per table row and the two key arrays,
// in that order, because the rows name kSection and the arrays take the rows' addresses. A loop
// over Utility::kIntKeys stops at the nullptr after printer_err, its last integer row. The row,
// entry and builder macros are then undefined, so files that include this header do not see them,
// while the table and section macros stay defined.
TESMOR_SETTINGS_SECTIONS(TESMOR_SETTINGS_SECTION_NS)
#undef TESMOR_SETTINGS_SECTION_NS
#undef TESMOR_SETTINGS_SKIP
#undef TESMOR_SETTINGS_STR_ENTRY
#undef TESMOR_SETTINGS_INT_ENTRY
#undef TESMOR_SETTINGS_STR_ROW
#undef TESMOR_SETTINGS_INT_ROW

} // namespace SettingsKeys
