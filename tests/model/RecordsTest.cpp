/*
 * Round-trip and format tests for the four record kinds and the nested font record. A record
 * writes itself into an Archive under a block name with Write. Reading it back needs FindStart to
 * find the opening tag before Load parses keys up to the closing tag. The helpers below wrap that
 * write, find and load sequence. The tests compare whole records with operator== and check the
 * stored text, lenient key parsing and malformed input.
 */
#include "model/LineObj.h"
#include "model/VokGroup.h"
#include "model/VokLine.h"
#include "model/VokText.h"

#include <gtest/gtest.h>

namespace {

// Serialises one record under the given block name and returns the archive bytes. A failed Write
// is flagged, but whatever was buffered is still returned.
template <typename Record> QByteArray written(const Record &r, const char *name)
{
    Archive ar;
    EXPECT_TRUE(r.Write(ar, name));
    return ar.buffer();
}

// The && makes Load run only when FindStart has located the record's start tag.
template <typename Record> bool readInto(Record &r, const QByteArray &bytes, const char *name)
{
    Archive ar = Archive::forReading(bytes);
    return r.FindStart(ar, name) && r.Load(ar, name);
}

// Reads back into a default-constructed record, so any field Load does not fill stays at its
// default and breaks the equality check.
template <typename Record> Record roundTrip(const Record &r, const char *name = "Rec")
{
    Record back;
    EXPECT_TRUE(readInto(back, written(r, name), name));
    return back;
}

// Every field is set away from its default, so a field dropped by Write or Load cannot pass by
// matching the default. Points include negatives, zero and a large value.
CVokLine sampleShape()
{
    CVokLine s;
    s.MLineID = 31999;
    s.MLinePnt = {{-12.5, 3.25}, {0, 0}, {1e6, -7.125}};
    s.MLineParam = {42.5, 0.75};
    s.MLineGradiation = 4501;
    s.MLineNakaColor2 = 0x123456;
    s.MLinebNakanuri = 1;
    // -16777216 is 0xFF000000 as a signed 32-bit int; the stored-form test below checks that the
    // sign survives as text.
    s.MLineColor = -16777216;
    s.MLineNakaColor = 0x00FF00;
    s.MLinebHach = 1;
    s.MLineHachT = 5;
    s.MLineLineT = 4;
    s.MLinePattern = 8;
    s.MLineAlpha = 37;
    s.MLineWide = 10;
    s.MLineTanten = 6;
    s.MLineYaWide = 4;
    s.MLineType = 4;
    s.MLineGrpID = 12;
    s.MLineLayer1 = 15;
    s.MLineLayer2 = 3;
    return s;
}

CLineObj sampleRoad()
{
    CLineObj o;
    o.MObjID = 77;
    o.MObjPnt = {{1.5, -2.5}, {100.125, 200.25}, {3, 4}, {5, 6}};
    o.MObjParam = {33.5};
    o.MObjType = CLineObj::River;
    o.MObjDrawType = 1;
    o.MObjWide = 4;
    o.MObjFlg1 = 3;
    o.MObjFlg2 = 2;
    o.MObjRittai = 1;
    o.MObjColor = -1;
    o.MObjHuchi = 1;
    o.MObjHuchiColor = 0x7F7F7F;
    o.MObjLayer1 = 2;
    o.MObjLayer2 = 9;
    return o;
}

CVokText sampleText()
{
    CVokText t;
    t.MTextID = 5;
    // CR LF breaks, half-width katakana, an emoji and a backslash must all come back unchanged
    // through the text form.
    t.MTextstr = QStringLiteral("東京駅\r\nｶﾞｲﾄﾞ ﾏｯﾌﾟ\r\n🚉 \\ end");
    t.MTextpntX = -50.5;
    t.MTextpntY = 25.25;
    t.MTextGrpID = 3;
    t.MTextLayer1 = 1;
    t.MTextLayer2 = 2;
    t.MTextHuchiFlg = 2;
    t.MTextHuchiAtsumi = 0.5;
    t.MTextHuchiType = 6;
    t.MTextHuchiKeij = 9;
    t.MTextAlpha = 50;
    CFontMenu &f = t.MTextFontMenu;
    f.lfHeight = -40;
    f.lfWidth = 3;
    f.lfEscapement = 900;
    f.lfOrientation = 900;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfUnderline = 1;
    f.lfStrikeOut = 1;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 5;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x11;
    f.lfFaceName = QStringLiteral("@ＭＳ 明朝");
    f.m_Color = -16777216;
    f.m_size = 3.5;
    f.m_kankaku = 1.25;
    f.m_gyoukan = -0.5;
    f.m_bBack = 1;
    f.m_BackColor = 0x0000FF;
    return t;
}

CVokGroup sampleGroup()
{
    CVokGroup g;
    g.MGrpID = 9;
    g.MGrpLineID = {3, 1, 2};
    g.MGrpTextID = {7};
    g.MGrpminX = -10.5;
    g.MGrpminY = -20.25;
    g.MGrpmaxX = 30;
    g.MGrpmaxY = 40.125;
    g.MGrpKakudo = 33.5;
    g.MGrpLayer1 = 4;
    g.MGrpLayer2 = 5;
    return g;
}

TEST(Records, EveryKindRoundTripsWithNonDefaultValues)
{
    EXPECT_EQ(roundTrip(sampleShape()), sampleShape());
    EXPECT_EQ(roundTrip(sampleRoad()), sampleRoad());
    EXPECT_EQ(roundTrip(sampleText()), sampleText());
    EXPECT_EQ(roundTrip(sampleGroup()), sampleGroup());
    EXPECT_EQ(roundTrip(sampleText().MTextFontMenu), sampleText().MTextFontMenu);
    // A record with no points must round-trip too, so neither Write nor Load may need at least one
    // point.
    EXPECT_EQ(roundTrip(CVokLine()), CVokLine()); // no points at all
}

// These are constructor values; the lenient-key test below shows that Load leaves absent keys at
// them.
TEST(Records, DefaultsAreTheDocumentedOnes)
{
    const CVokLine s;
    EXPECT_EQ(s.MLineGradiation, 1);
    EXPECT_EQ(s.MLineNakaColor, 0xFFFFFF);
    EXPECT_EQ(s.MLineHachT, 3);
    EXPECT_EQ(s.MLineAlpha, 100);
    EXPECT_EQ(s.MLineWide, 1);
    EXPECT_EQ(s.MLineYaWide, 1);
    const CLineObj o;
    EXPECT_EQ(o.MObjID, 1);
    EXPECT_EQ(o.MObjHuchi, -1);
    const CVokText t;
    EXPECT_DOUBLE_EQ(t.MTextHuchiAtsumi, 2.0);
    EXPECT_EQ(t.MTextHuchiKeij, 5);
    const CFontMenu f;
    EXPECT_EQ(f.lfHeight, -19);
    EXPECT_EQ(f.lfPitchAndFamily, 0x31);
    EXPECT_EQ(f.lfFaceName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(f.m_size, 9.5);
}

TEST(Records, StoredFormsAreTheDocumentedOnes)
{
    const QByteArray road = written(sampleRoad(), "BLK_UnitObj");
    // Doubles are stored with six decimals and a trailing d, and each point is an X line directly
    // followed by its Y line.
    EXPECT_TRUE(road.contains("MObjPntX=1.500000d\nMObjPntY=-2.500000d\n"));
    EXPECT_TRUE(road.contains("MObjParam=33.500000d\n"));
    EXPECT_TRUE(road.contains("MObjColor=-1\n"));
    const QByteArray text = written(sampleText(), "BLK_UnitText");
    // CR LF is stored as one TAB; the font is a nested block.
    EXPECT_TRUE(text.contains("MTextstr=\x93\x8C\x8B\x9E\x89\x77\t"));
    EXPECT_TRUE(text.contains("<BLKMTextFontMenu>\n"));
    EXPECT_TRUE(text.contains("Font_m_size=3.500000\n"));
    EXPECT_TRUE(written(sampleShape(), "S").contains("MLineColor=-16777216\n"));
}

TEST(Records, KeysInAnyOrderAndCaseWithUnknownsReadTheSame)
{
    // Keys match in any case and unknown keys are ignored. An unknown nested block is skipped to
    // its own closing tag, across binary bytes, a stray closing tag and a NUL. A Y value without
    // the d suffix still parses, and the record's closing tag may differ in case from its name.
    static const char raw[] = "<rec>\n"
                             "mobjlayer2=9\nUnknownKey=zzz\nMOBJPNTX=1.5d\nmObjPntY=2.5\n"
                             "<SomethingNew>\n12\n\x01\x02\x03\n</x>\n\x00\x01\x02\n</SomethingNew>\n"
                             "MObjID=4\nMObjColor=255\n</REC>\n";
    CLineObj o;
    // sizeof raw - 1 drops only the final terminator and keeps the embedded NUL bytes, which a
    // plain C-string constructor would stop at.
    ASSERT_TRUE(readInto(o, QByteArray(raw, sizeof raw - 1), "Rec"));
    EXPECT_EQ(o.MObjLayer2, 9);
    EXPECT_EQ(o.MObjID, 4);
    EXPECT_EQ(o.MObjColor, 255);
    // The X and Y keys, spelt in different cases, still form one point.
    ASSERT_EQ(o.MObjPnt.size(), 1u);
    EXPECT_EQ(o.MObjPnt[0], (CDbPoint{1.5, 2.5}));
    // MObjHuchi has no key in the input, so it keeps its default of -1.
    EXPECT_EQ(o.MObjHuchi, -1); // absent: not set
}

TEST(Records, TabInTextComesBackAsLineBreak)
{
    CVokText t;
    ASSERT_TRUE(readInto(t, "<T>\nMTextstr=a\tb\n</T>\n", "T"));
    EXPECT_EQ(t.MTextstr, QStringLiteral("a\r\nb"));
}

TEST(Records, YWithoutPointIsMalformed)
{
    CVokLine s;
    // A Y key is valid only after an X key has started a point. One on its own makes Load fail,
    // for both record kinds.
    EXPECT_FALSE(readInto(s, "<S>\nMLinePntY=1\n</S>\n", "S"));
    CLineObj o;
    EXPECT_FALSE(readInto(o, "<S>\nMObjPntY=1\n</S>\n", "S"));
}

TEST(Records, BrokenFontBlockFailsTheText)
{
    CVokText t;
    // The font block never closes before the text block ends, and that failure makes the whole
    // text record fail.
    EXPECT_FALSE(readInto(t, "<T>\n<BLKMTextFontMenu>\nFont_lfHeight=3\n</T>\n", "T"));
}

// Copy construction and assignment must duplicate the point list and the nested font, so changing
// a copy leaves the source as it was.
TEST(Records, CopiesAreDeep)
{
    CVokLine a = sampleShape();
    CVokLine b = a;
    b.MLinePnt[0].x = 99;
    EXPECT_NE(a.MLinePnt[0].x, 99);
    CVokText t = sampleText();
    CVokText u;
    u = t;
    u.MTextFontMenu.m_size = 1;
    EXPECT_DOUBLE_EQ(t.MTextFontMenu.m_size, 3.5);
}

} // namespace
