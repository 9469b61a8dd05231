#pragma once

#include "platform/DefFile.h"

#include <QString>

#include <cstdint>

class SettingsStore;

// A text's font and colours: the members of a Windows LOGFONT with the face
// name as a string, plus colour, size in paper millimetres, letter and line
// spacing and an optional background.
class CFontMenu : public CDefFile
{
public:
    int32_t lfHeight = -19;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0; // tenths of a degree
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1;
    uint8_t lfOutPrecision = 3;
    uint8_t lfClipPrecision = 2;
    uint8_t lfQuality = 1;
    uint8_t lfPitchAndFamily = 0x31;
    QString lfFaceName = QStringLiteral("ＭＳ ゴシック");
    int32_t m_Color = 0;
    double m_size = 9.5;    // text height, paper mm
    double m_kankaku = 0.0; // extra space between letters, paper mm
    double m_gyoukan = 0.0; // extra space between lines, paper mm
    int m_bBack = 0;
    int32_t m_BackColor = 0xFFFFFF;

    // The document's default text font for a new document: the saved font
    // once the settings have been written (registset), else the defaults.
    void LoadDefaults(const SettingsStore &store);
    // Every member but the quality.
    void SaveToRegistry(SettingsStore &store) const;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CFontMenu &) const = default;
};
