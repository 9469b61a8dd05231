#include "model/FontMenu.h"

int CFontMenu::Write(Archive &ar, const char *name) const
{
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
    auto byte = [&] { return uint8_t(ValueInt(value)); };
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
    return 1;
}
