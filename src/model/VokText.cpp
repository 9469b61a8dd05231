/*
 * Writes and reads a text record as keyed lines, with the font settings held as a nested
 * BLKMTextFontMenu block. CR LF pairs are stored as tabs and turned back into CR LF on reading. A
 * tab typed in the text therefore comes back as a line break.
 */
#include "model/VokText.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");
} // namespace

int CVokText::Write(Archive &ar, const char *name) const
{
    QString stored = MTextstr;
    // Only CR LF pairs are replaced. A lone CR or LF is written unchanged.
    stored.replace(kCrLf, kTab);
    // The font settings are written as their own block in the middle of the keyed fields, and a
    // failure anywhere stops the record with 0.
    return WriteStart(ar, name) && WriteDataInt(ar, "MTextID", MTextID) &&
           WriteData(ar, "MTextstr", stored) &&
           MTextFontMenu.Write(ar, "BLKMTextFontMenu") &&
           WriteDataDouble(ar, "MTextpntX", MTextpntX) &&
           WriteDataDouble(ar, "MTextpntY", MTextpntY) &&
           WriteDataInt(ar, "MTextGrpID", MTextGrpID) &&
           WriteDataInt(ar, "MTextLayer1", MTextLayer1) &&
           WriteDataInt(ar, "MTextLayer2", MTextLayer2) &&
           WriteDataInt(ar, "MTextHuchiFlg", MTextHuchiFlg) &&
           WriteDataDouble(ar, "MTextHuchiAtsumi", MTextHuchiAtsumi) &&
           WriteDataInt(ar, "MTextHuchiType", MTextHuchiType) &&
           WriteDataInt(ar, "MTextHuchiKeij", MTextHuchiKeij) &&
           WriteDataInt(ar, "MTextAlpha", MTextAlpha) && WriteEnd(ar, name);
}

int CVokText::OnReadData(QByteArrayView key, QByteArrayView value)
{
    if (KeyIs(key, "MTextstr")) {
        MTextstr = ValueText(value);
        // Example: a stored "a<tab>b" becomes "a", CR LF, "b" in memory.
        MTextstr.replace(kTab, kCrLf);
    } else if (KeyIs(key, "MTextpntX")) {
        MTextpntX = ValueDouble(value);
    } else if (KeyIs(key, "MTextpntY")) {
        MTextpntY = ValueDouble(value);
    } else if (KeyIs(key, "MTextHuchiAtsumi")) {
        MTextHuchiAtsumi = ValueDouble(value);
    } else {
        static constexpr struct
        {
            QByteArrayView key;
            int CVokText::*member;
        } ints[] = {
            {"MTextID", &CVokText::MTextID},
            {"MTextGrpID", &CVokText::MTextGrpID},
            {"MTextLayer1", &CVokText::MTextLayer1},
            {"MTextLayer2", &CVokText::MTextLayer2},
            {"MTextHuchiFlg", &CVokText::MTextHuchiFlg},
            {"MTextHuchiType", &CVokText::MTextHuchiType},
            {"MTextHuchiKeij", &CVokText::MTextHuchiKeij},
            {"MTextAlpha", &CVokText::MTextAlpha},
        };
        for (const auto &f : ints)
            if (KeyIs(key, f.key)) {
                this->*f.member = ValueInt(value);
                break;
            }
    }
    return 1;
}

int CVokText::OnReadBlock(Archive &ar, QByteArrayView name)
{
    // A font block that fails to load gives 0, and any other block gets 2.
    if (KeyIs(name, "BLKMTextFontMenu"))
        return MTextFontMenu.Load(ar, "BLKMTextFontMenu") ? 1 : 0;
    return 2;
}
