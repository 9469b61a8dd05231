/*
 * Holds the font settings for new text and carries them between the settings store and document
 * files. LoadDefaults and SaveToRegistry read and write the same keys, except lfQuality, which
 * only documents carry. Write emits the fields as a named block of key-value lines, and OnReadData
 * takes those pairs back one at a time, matching each key to its field. The key names in Write and
 * OnReadData must stay identical, or a saved field is silently dropped on reading. Byte-sized
 * fields are truncated to eight bits on the way in.
 */
#include "model/FontMenu.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

// Every field is reset first, so whatever the store lacks keeps the defaults.
void CFontMenu::LoadDefaults(const SettingsStore &store)
{
    namespace Keys = SettingsKeys::FontMenu;
    *this = CFontMenu();
    // Unless the registset value is exactly 1, nothing is read and all fields stay at their
    // defaults.
    if (store.Read(SettingsKeys::Utility::registset) != 1)
        return;
    // Each key is read in the form SaveToRegistry writes it: text integers for sizes, weight and
    // colours.
    lfHeight = store.ReadTextInt(Keys::height);
    lfWidth = store.ReadTextInt(Keys::width);
    lfEscapement = store.ReadTextInt(Keys::escape);
    lfOrientation = store.ReadTextInt(Keys::orient);
    lfWeight = store.ReadTextInt(Keys::weight);
    m_Color = store.ReadTextInt(Keys::color);
    // Text is drawn and measured by its size: a missing or unusable size
    // keeps the default instead of making every new text vanish.
    const double size = store.ReadDouble(Keys::size);
    // Only a size in (0, 10000] is taken: 0, -3 or 20000 keep the default, 12.5 replaces it.
    if (size > 0.0 && size <= 10000.0)
        m_size = size;
    // The casts keep the low eight bits: a stored 257 becomes 1.
    lfItalic = uint8_t(store.Read(Keys::italic));
    lfUnderline = uint8_t(store.Read(Keys::underline));
    lfStrikeOut = uint8_t(store.Read(Keys::strikeout));
    lfCharSet = uint8_t(store.Read(Keys::charset));
    lfOutPrecision = uint8_t(store.Read(Keys::outprecision));
    lfClipPrecision = uint8_t(store.Read(Keys::clipprecision));
    lfPitchAndFamily = uint8_t(store.Read(Keys::pitchandfamily));
    lfFaceName = store.Read(Keys::name);
    // The spacing values are taken as read, with no range check like the size's.
    m_kankaku = store.ReadDouble(Keys::kankaku);
    m_gyoukan = store.ReadDouble(Keys::gyoukan);
    m_bBack = store.Read(Keys::b_back);
    m_BackColor = store.ReadTextInt(Keys::b_color);
}

// lfQuality is not written here, so a later LoadDefaults leaves it at its default.
void CFontMenu::SaveToRegistry(SettingsStore &store) const
{
    namespace Keys = SettingsKeys::FontMenu;
    store.WriteTextInt(Keys::height, lfHeight);
    store.WriteTextInt(Keys::width, lfWidth);
    store.WriteTextInt(Keys::escape, lfEscapement);
    store.WriteTextInt(Keys::orient, lfOrientation);
    store.WriteTextInt(Keys::weight, lfWeight);
    store.WriteTextInt(Keys::color, m_Color);
    store.WriteTextDouble(Keys::size, m_size);
    store.Write(Keys::italic, lfItalic);
    store.Write(Keys::underline, lfUnderline);
    store.Write(Keys::strikeout, lfStrikeOut);
    store.Write(Keys::charset, lfCharSet);
    store.Write(Keys::outprecision, lfOutPrecision);
    store.Write(Keys::clipprecision, lfClipPrecision);
    store.Write(Keys::pitchandfamily, lfPitchAndFamily);
    store.Write(Keys::name, lfFaceName);
    store.WriteTextDouble(Keys::kankaku, m_kankaku);
    store.WriteTextDouble(Keys::gyoukan, m_gyoukan);
    store.Write(Keys::b_back, m_bBack);
    store.WriteTextInt(Keys::b_color, m_BackColor);
}

int CFontMenu::Write(Archive &ar, const char *name) const
{
    // The chain stops at the first failed write; the result is 1 only when every field and
    // WriteEnd succeeded, otherwise 0.
    return WriteStart(ar, name) && WriteDataLong(ar, "Font_lfHeight", lfHeight) &&
           WriteDataLong(ar, "Font_lfWidth", lfWidth) &&
           WriteDataLong(ar, "Font_lfEscapement", lfEscapement) &&
           WriteDataLong(ar, "Font_lfOrientation", lfOrientation) &&
           WriteDataLong(ar, "Font_lfWeight", lfWeight) &&
           WriteDataInt(ar, "Font_lfItalic", lfItalic) &&
           WriteDataInt(ar, "Font_lfUnderline", lfUnderline) &&
           WriteDataInt(ar, "Font_lfStrikeOut", lfStrikeOut) &&
           WriteDataInt(ar, "Font_lfCharSet", lfCharSet) &&
           WriteDataInt(ar, "Font_lfOutPrecision", lfOutPrecision) &&
           WriteDataInt(ar, "Font_lfClipPrecision", lfClipPrecision) &&
           WriteDataInt(ar, "Font_lfQuality", lfQuality) &&
           WriteDataInt(ar, "Font_lfPitchAndFamily", lfPitchAndFamily) &&
           WriteData(ar, "Font_lfFaceName", lfFaceName) &&
           WriteDataLong(ar, "Font_m_Color", m_Color) &&
           WriteDataDouble(ar, "Font_m_size", m_size) &&
           WriteDataDouble(ar, "Font_m_kankaku", m_kankaku) &&
           WriteDataDouble(ar, "Font_m_gyoukan", m_gyoukan) &&
           WriteDataInt(ar, "Font_m_bBack", m_bBack) &&
           WriteDataLong(ar, "Font_m_BackColor", m_BackColor) && WriteEnd(ar, name);
}

int CFontMenu::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // Flag fields go through this lambda, keeping only the low eight bits of the parsed integer.
    auto byte = [&] { return uint8_t(ValueInt(value)); };
    // Keys are matched against the exact names Write uses; a key matching none changes nothing.
    if (KeyIs(key, "Font_lfHeight"))
        lfHeight = ValueInt(value);
    else if (KeyIs(key, "Font_lfWidth"))
        lfWidth = ValueInt(value);
    else if (KeyIs(key, "Font_lfEscapement"))
        lfEscapement = ValueInt(value);
    else if (KeyIs(key, "Font_lfOrientation"))
        lfOrientation = ValueInt(value);
    else if (KeyIs(key, "Font_lfWeight"))
        lfWeight = ValueInt(value);
    else if (KeyIs(key, "Font_lfItalic"))
        lfItalic = byte();
    else if (KeyIs(key, "Font_lfUnderline"))
        lfUnderline = byte();
    else if (KeyIs(key, "Font_lfStrikeOut"))
        lfStrikeOut = byte();
    else if (KeyIs(key, "Font_lfCharSet"))
        lfCharSet = byte();
    else if (KeyIs(key, "Font_lfOutPrecision"))
        lfOutPrecision = byte();
    else if (KeyIs(key, "Font_lfClipPrecision"))
        lfClipPrecision = byte();
    else if (KeyIs(key, "Font_lfQuality"))
        lfQuality = byte();
    else if (KeyIs(key, "Font_lfPitchAndFamily"))
        lfPitchAndFamily = byte();
    else if (KeyIs(key, "Font_lfFaceName"))
        lfFaceName = ValueText(value);
    else if (KeyIs(key, "Font_m_Color"))
        m_Color = ValueInt(value);
    else if (KeyIs(key, "Font_m_size"))
        m_size = ValueDouble(value);
    else if (KeyIs(key, "Font_m_kankaku"))
        m_kankaku = ValueDouble(value);
    else if (KeyIs(key, "Font_m_gyoukan"))
        m_gyoukan = ValueDouble(value);
    else if (KeyIs(key, "Font_m_bBack"))
        m_bBack = ValueInt(value);
    else if (KeyIs(key, "Font_m_BackColor"))
        m_BackColor = ValueInt(value);
    // The result is 1 for every key, known or not.
    return 1;
}
