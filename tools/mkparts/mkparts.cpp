// tesmor-mkparts OUTDIR: writes the starter parts library (map symbols of a
// Japanese guide map) as parts files into category folders under OUTDIR.
//
// Every symbol is drawn in a box of 100 x 100 map metres (10 mm on paper at
// the parts' scale of 1:10), y growing downwards, with the editor's own
// shapes and texts. Change a symbol here and run the program again:
//   tesmor-mkparts share/tesmor/parts
// and look at them all on one map:
//   tesmor-mkparts --sheet share/tesmor/parts sheet.q_v
// The name-box frames:
//   tesmor-mkparts --nameboxes share/tesmor/NameBox

#include "geometry/Transforms.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "parts/PartsLibrary.h"
#include "model/VokUnit.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Packs the channels with red in the low byte, then green, then blue in bits 16 to 23. For
// example, rgb(220, 30, 30) is 220 + 30·256 + 30·65536 = 1973980.
constexpr int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
constexpr int32_t Black = rgb(0, 0, 0), White = rgb(255, 255, 255), Red = rgb(220, 30, 30),
                  Blue = rgb(20, 70, 190), Green = rgb(30, 140, 60), Brown = rgb(130, 80, 30),
                  Orange = rgb(240, 140, 20), Grey = rgb(110, 110, 110);
// No rgb() result with channels 0 to 255 is negative, so -1 cannot clash with a real colour. add()
// turns it into a cleared fill flag with White stored as the fill colour.
constexpr int32_t NoFill = -1;

using Pts = std::vector<CDbPoint>;

// One symbol: a group of shapes and texts.
class Symbol
{
public:
    // Each Symbol owns a fresh unit holding exactly one group. The group id is taken at
    // construction, so every shape and text added later is tagged with it.
    Symbol() { m_group.MGrpID = m_unit.NewGroupId(); }

    // Stored as a type-1 shape whose corners run (x0,y0), (x0,y1), (x1,y1), (x1,y0): down the left
    // side, along the bottom, then up the right.
    void rect(double x0, double y0, double x1, double y1, int32_t line, int32_t fill = NoFill, int width = 2)
    {
        add(1, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, {}, line, fill, width);
    }
    // Type 2 is the closed polygon; its points are used exactly as given.
    void poly(const Pts &pts, int32_t line, int32_t fill = NoFill, int width = 2)
    {
        add(2, pts, {}, line, fill, width);
    }
    // Type 3 keeps only the centre as its point and carries the radius in the parameter list.
    void circle(double cx, double cy, double r, int32_t line, int32_t fill = NoFill, int width = 2)
    {
        add(3, {{cx, cy}}, {r}, line, fill, width);
    }
    // Lines and polylines are never filled. Their default width is 3, where the outlined shapes
    // default to 2.
    void line(CDbPoint a, CDbPoint b, int32_t colour, int width = 3) { add(0, {a, b}, {}, colour, NoFill, width); }
    // Type 5 is the open polyline, unlike the closed type 2.
    void polyline(const Pts &pts, int32_t colour, int width = 3) { add(5, pts, {}, colour, NoFill, width); }
    // A text whose top-left corner is at (x, y); size in paper mm at 1:10.
    void text(const char *s, double x, double y, double size, int32_t colour = Black, bool bold = true)
    {
        CVokText t;
        t.MTextID = m_unit.NewTextId();
        t.MTextstr = QString::fromUtf8(s);
        t.MTextpntX = x;
        t.MTextpntY = y;
        t.MTextFontMenu.m_size = size;
        t.MTextFontMenu.m_Color = colour;
        t.MTextFontMenu.lfWeight = bold ? 700 : 400;
        // The font height is the negated size times four, truncated toward zero: size 2.5 gives
        // -10 and size 3.5 gives -14.
        t.MTextFontMenu.lfHeight = -int(size * 4);
        // The text joins the group both ways: it stores the group id, and the group lists the text
        // id.
        t.MTextGrpID = m_group.MGrpID;
        m_group.MGrpTextID.push_back(t.MTextID);
        m_unit.texts.Append(std::move(t));
    }
    // A text centred on (cx, cy), its width guessed from its letters.
    void label(const char *s, double cx, double cy, double size, int32_t colour = Black)
    {
        const QString q = QString::fromUtf8(s);
        double w = 0;
        // Each ASCII character counts as 0.6 of the size and any other character as a full size.
        // This is an estimate, not a measurement.
        for (QChar c : q)
            w += c.unicode() < 0x80 ? size * 0.6 : size;
        // Widths are in paper mm, and ×10 turns them into map metres at 1:10. For "IC" at size 4,
        // w = 4.8, so the text is 48 m wide and its top-left lands at (26, 30) around the centre
        // (50, 50).
        text(s, cx - w * 10 / 2, cy - size * 10 / 2, size, colour);
    }

    bool save(const QString &folder, const char *name)
    {
        // The group enters the unit only here, after all its shapes and texts exist.
        // UpdateGroupBounds then computes the box from those members.
        const int id = m_group.MGrpID;
        m_unit.groups.Append(CVokGroup(m_group));
        Transforms::UpdateGroupBounds(m_unit, id);
        // The folder and its parents are created here, and the result is not checked. A folder
        // that cannot be made shows up as a WritePartFile error.
        QDir().mkpath(folder);
        QString error;
        // The part's file path comes from the folder and the symbol's name, with an empty second
        // argument.
        const QString path = PartFilePath(folder, QString(), QString::fromUtf8(name));
        if (!WritePartFile(path, m_unit, nullptr, &error)) {
            // The error text goes to stderr, and the false result is what put() counts as a
            // failure.
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        return true;
    }

private:
    // This is the shared builder for every shape. The fill flag is set only when a real fill
    // colour is given, and the shape is tagged with the group and listed in it.
    void add(int type, const Pts &pts, std::vector<double> params, int32_t line, int32_t fill, int width)
    {
        CVokLine s;
        s.MLineID = m_unit.NewLineId();
        s.MLineType = type;
        s.MLinePnt = pts;
        s.MLineParam = std::move(params);
        s.MLineColor = line;
        s.MLinebNakanuri = fill == NoFill ? 0 : 1;
        s.MLineNakaColor = fill == NoFill ? White : fill;
        s.MLineWide = width;
        s.MLineGradiation = 0; // flat colours
        s.MLineGrpID = m_group.MGrpID;
        m_group.MGrpLineID.push_back(s.MLineID);
        m_unit.lines.Append(std::move(s));
    }

    // Holds every shape, text and id counter of this one symbol. It is what save() writes as the
    // part file.
    CVokUnit m_unit;
    // Collects the member ids. It is copied into m_unit only by save().
    CVokGroup m_group;
};

// Points of a regular polygon or star.
Pts ring(double cx, double cy, double r, int n, double startDeg = -90, double inner = 0)
{
    // With inner > 0 the ring has 2n points: even indices sit on radius r and odd ones on inner,
    // giving a star. The default start of -90° puts the first point straight up, because y grows
    // downwards.
    Pts p;
    const int k = inner > 0 ? 2 * n : n;
    for (int i = 0; i < k; ++i) {
        // Each step is 360/k degrees. For example, ring(50, 50, 50, 6, 0) starts at (100, 50) and
        // steps 60°, giving a hexagon with points at left and right and flat edges at y ≈ 6.7 and
        // 93.3.
        const double a = (startDeg + 360.0 * i / k) * M_PI / 180.0;
        const double rr = inner > 0 && (i % 2) ? inner : r;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return p;
}

// A square sign with a letter on it.
void letterSign(Symbol &s, const char *letters, int32_t colour, double size = 6)
{
    // The whole 100 × 100 box is filled with the colour, and the letters are centred on it in
    // white.
    s.rect(0, 0, 100, 100, colour, colour);
    s.label(letters, 50, 50, size, White);
}

// These counters are shared by all five category functions. main prints written and returns 1 if
// failed is non-zero.
int written = 0, failed = 0;
// A failed save is counted and skipped, so the remaining symbols are still written.
void put(Symbol &s, const QString &folder, const char *name)
{
    (s.save(folder, name) ? written : failed)++;
}

// Each brace block builds a fresh Symbol, so no shapes or ids carry over between parts. The name
// given to put() becomes the part's file name in the category folder.
void transport(const QString &dir)
{
    { Symbol s; s.rect(0, 30, 100, 70, Black, White); s.rect(0, 42, 100, 58, Black, Black);
      // The rail band is a black strip with two white windows, each 20 m wide, set inside the
      // white frame.
      s.rect(10, 42, 30, 58, Black, White); s.rect(50, 42, 70, 58, Black, White); put(s, dir, "駅"); }
    { Symbol s; s.line({50, 40}, {50, 100}, Grey, 4); s.circle(50, 25, 25, Blue, White);
      s.label("B", 50, 25, 3.5, Blue); put(s, dir, "バス停"); }
    { Symbol s; letterSign(s, "P", Blue, 7); put(s, dir, "駐車場"); }
    { Symbol s; s.rect(0, 10, 100, 90, Orange, Orange); s.label("TAXI", 50, 50, 2.8, Black); put(s, dir, "タクシー乗り場"); }
    { Symbol s; s.poly({{50, 0}, {58, 35}, {100, 55}, {100, 63}, {58, 52}, {56, 82}, {70, 92}, {70, 100}, {50, 94},
                        {30, 100}, {30, 92}, {44, 82}, {42, 52}, {0, 63}, {0, 55}, {42, 35}}, Blue, Blue);
      // The aircraft outline is mirrored about x = 50: (58,35) pairs with (42,35) and (100,55)
      // with (0,55).
      put(s, dir, "空港"); }
    { Symbol s; s.circle(50, 14, 10, Blue); s.line({50, 24}, {50, 95}, Blue); s.line({25, 38}, {75, 38}, Blue);
      s.polyline({{10, 60}, {20, 82}, {50, 95}, {80, 82}, {90, 60}}, Blue); put(s, dir, "港"); }
    { Symbol s; s.circle(22, 70, 20, Black); s.circle(78, 70, 20, Black);
      s.polyline({{22, 70}, {40, 35}, {70, 35}, {78, 70}}, Black); s.polyline({{40, 35}, {50, 70}, {70, 35}}, Black);
      s.line({35, 28}, {50, 28}, Black); put(s, dir, "駐輪場"); }
    { Symbol s; s.poly(ring(50, 50, 50, 6, 0), Green, Green); s.label("IC", 50, 50, 4, White); put(s, dir, "インターチェンジ"); }
}

// These symbols fill the 100 × 100 box, or a circle of radius 48 inside it.
void publicPlaces(const QString &dir)
{
    { Symbol s; s.rect(0, 0, 100, 100, Black, White); s.label("文", 50, 50, 8); put(s, dir, "学校"); }
    { Symbol s; s.circle(50, 50, 48, Red, White); s.line({22, 28}, {78, 28}, Red, 4); s.line({22, 46}, {78, 46}, Red, 4);
      s.line({50, 46}, {50, 85}, Red, 4); put(s, dir, "郵便局"); }
    { Symbol s; s.circle(50, 50, 48, Black, White); s.line({20, 20}, {80, 80}, Black, 4); s.line({80, 20}, {20, 80}, Black, 4);
      put(s, dir, "交番"); }
    { Symbol s; s.circle(50, 50, 48, Red, White); s.polyline({{22, 25}, {50, 55}, {78, 25}}, Red, 4);
      s.line({50, 55}, {50, 85}, Red, 4); s.line({30, 85}, {70, 85}, Red, 4); put(s, dir, "消防署"); }
    { Symbol s; s.circle(50, 50, 48, Red, White);
      s.poly({{40, 15}, {60, 15}, {60, 40}, {85, 40}, {85, 60}, {60, 60}, {60, 85}, {40, 85}, {40, 60}, {15, 60},
              {15, 40}, {40, 40}}, Red, Red); put(s, dir, "病院"); }
    { Symbol s; s.circle(50, 50, 48, Black, White); s.circle(50, 50, 30, Black, White); s.circle(50, 50, 6, Black, Black);
      // Three concentric circles of radii 48, 30 and 6; the innermost is filled black.
      put(s, dir, "市役所"); }
    { Symbol s; s.poly({{50, 25}, {95, 10}, {95, 80}, {50, 95}}, Brown, White); s.poly({{50, 25}, {5, 10}, {5, 80}, {50, 95}}, Brown, White);
      s.line({50, 25}, {50, 95}, Brown); put(s, dir, "図書館"); }
    { Symbol s; s.poly({{50, 0}, {100, 40}, {88, 40}, {88, 100}, {12, 100}, {12, 40}, {0, 40}}, Brown, White);
      s.label("公", 50, 68, 4.5, Brown); put(s, dir, "公民館"); }
}

// The sight symbols follow the same pattern: a fresh Symbol per block, saved under its name.
void sights(const QString &dir)
{
    { Symbol s; s.polyline({{0, 18}, {50, 24}, {100, 18}}, Red, 6); s.line({10, 38}, {90, 38}, Red, 4);
      s.line({25, 20}, {22, 100}, Red, 5); s.line({75, 20}, {78, 100}, Red, 5); s.line({50, 24}, {50, 38}, Red, 3);
      put(s, dir, "神社"); }
    // A text alone gives no box: a white square holds the symbol's place.
    { Symbol s; s.rect(0, 0, 100, 100, White, NoFill, 1); s.label("卍", 50, 50, 9, Black); put(s, dir, "寺院"); }
    { Symbol s; s.line({50, 0}, {50, 100}, Black, 6); s.line({20, 30}, {80, 30}, Black, 6); put(s, dir, "教会"); }
    { Symbol s; s.rect(44, 60, 56, 100, Brown, Brown); s.circle(50, 38, 34, Green, Green); put(s, dir, "公園"); }
    { Symbol s; s.poly({{0, 100}, {0, 60}, {15, 60}, {15, 70}, {30, 70}, {30, 35}, {20, 35}, {50, 5}, {80, 35}, {70, 35},
                        {70, 70}, {85, 70}, {85, 60}, {100, 60}, {100, 100}}, Black, Grey);
      s.rect(42, 80, 58, 100, Black, Black); put(s, dir, "城跡"); }
    { Symbol s; s.circle(50, 75, 24, Red); for (double x : {32.0, 50.0, 68.0})
          s.polyline({{x, 60}, {x - 8, 45}, {x, 30}, {x - 8, 15}, {x, 2}}, Red, 3);
      put(s, dir, "温泉"); }
    { Symbol s; s.poly({{50, 0}, {100, 100}, {0, 100}}, Black, White); s.circle(50, 68, 12, Black, Black);
      s.line({10, 30}, {30, 45}, Black); s.line({90, 30}, {70, 45}, Black); put(s, dir, "展望台"); }
    { Symbol s; s.line({50, 10}, {50, 90}, Black, 4); s.line({20, 90}, {80, 90}, Black, 4); s.line({30, 35}, {70, 35}, Black, 4);
      put(s, dir, "墓地"); }
}

void shops(const QString &dir)
{
    { Symbol s; s.rect(0, 25, 100, 100, Green, White); s.rect(0, 10, 100, 32, Green, Green); s.label("24", 50, 66, 4.5, Green);
      put(s, dir, "コンビニ"); }
    { Symbol s; s.circle(50, 50, 48, Black, White); s.label("¥", 50, 50, 6); put(s, dir, "銀行"); }
    { Symbol s; for (double x : {22.0, 32.0, 42.0}) s.line({x, 5}, {x, 35}, Black, 3);
      s.polyline({{22, 35}, {32, 48}, {42, 35}}, Black, 3); s.line({32, 48}, {32, 100}, Black, 5);
      s.poly({{70, 5}, {82, 20}, {82, 55}, {72, 55}}, Black, Black); s.line({75, 55}, {75, 100}, Black, 5);
      put(s, dir, "レストラン"); }
    { Symbol s; s.poly({{10, 35}, {75, 35}, {68, 90}, {17, 90}}, Brown, Brown); s.circle(80, 55, 14, Brown);
      s.polyline({{30, 25}, {25, 15}, {30, 5}}, Grey, 2); s.polyline({{50, 25}, {45, 15}, {50, 5}}, Grey, 2);
      s.line({0, 96}, {90, 96}, Brown, 3); put(s, dir, "喫茶店"); }
    { Symbol s; s.rect(5, 5, 95, 95, Blue, White); s.label("H", 50, 50, 7, Blue); put(s, dir, "ホテル"); }
    { Symbol s; s.rect(10, 20, 60, 100, Red, Red); s.rect(18, 30, 52, 55, White, White);
      s.polyline({{60, 40}, {80, 45}, {80, 85}, {90, 85}, {90, 30}, {75, 15}}, Red, 3); put(s, dir, "ガソリンスタンド"); }
    { Symbol s; s.polyline({{0, 15}, {18, 15}, {30, 70}, {88, 70}}, Orange, 4);
      s.poly({{22, 28}, {100, 28}, {92, 58}, {28, 58}}, Orange, Orange); s.circle(38, 86, 9, Orange, Orange);
      s.circle(80, 86, 9, Orange, Orange); put(s, dir, "スーパー"); }
    { Symbol s; s.rect(0, 0, 100, 100, Green, White); s.rect(40, 15, 60, 85, Green, Green); s.rect(15, 40, 85, 60, Green, Green);
      put(s, dir, "薬局"); }
}

// In the sign symbols the last argument of line and polyline is the stroke width.
void signs(const QString &dir)
{
    { Symbol s; s.rect(0, 25, 100, 75, Black, Grey); s.circle(18, 50, 13, Black, Blue); s.circle(50, 50, 13, Black, Orange);
      s.circle(82, 50, 13, Black, Red); put(s, dir, "信号機"); }
    { Symbol s; s.poly({{50, 20}, {75, 100}, {50, 82}, {25, 100}}, Black, Black); s.label("N", 50, 8, 3);
      put(s, dir, "方位記号"); }
    { Symbol s; s.rect(0, 40, 25, 52, Black, Black); s.rect(25, 40, 50, 52, Black, White); s.rect(50, 40, 75, 52, Black, Black);
      // Four 25 m segments make the bar 100 m long, which is the "100m" label at 1:10. The "0"
      // starts at x -2, just outside the box.
      s.rect(75, 40, 100, 52, Black, White); s.text("0", -2, 56, 2.5, Black, false); s.text("100m", 82, 56, 2.5, Black, false);
      put(s, dir, "縮尺記号"); }
    { Symbol s; s.rect(0, 0, 100, 100, Blue, White); s.circle(28, 22, 9, Blue, Blue);
      s.poly({{18, 35}, {38, 35}, {38, 90}, {18, 90}}, Blue, Blue); s.circle(72, 22, 9, Red, Red);
      s.poly({{72, 33}, {88, 75}, {56, 75}}, Red, Red); s.rect(64, 75, 80, 92, Red, Red); put(s, dir, "トイレ"); }
    { Symbol s; s.rect(0, 0, 100, 100, Blue, Blue); s.circle(50, 22, 8, White, White); s.rect(42, 38, 58, 88, White, White);
      put(s, dir, "案内所"); }
    { Symbol s; s.rect(0, 0, 100, 100, Green, Green);
      s.poly({{50, 85}, {15, 50}, {15, 30}, {30, 18}, {50, 32}, {70, 18}, {85, 30}, {85, 50}}, White, Red);
      // The heart outline is white with a red fill. The "AED" label sits at y 92, near the bottom
      // edge.
      s.polyline({{25, 50}, {40, 50}, {48, 38}, {55, 62}, {62, 50}, {75, 50}}, White, 3); s.label("AED", 50, 92, 2, White);
      put(s, dir, "AED"); }
    { Symbol s; s.rect(0, 0, 100, 100, Green, Green); s.poly({{50, 8}, {92, 45}, {8, 45}}, White, White);
      s.rect(20, 45, 80, 90, White, White); s.circle(50, 60, 7, Green, Green); s.rect(44, 68, 56, 88, Green, Green);
      put(s, dir, "避難所"); }
    { Symbol s; s.circle(50, 50, 48, Red, White); s.line({16, 16}, {84, 84}, Red, 6); s.label("P", 50, 50, 5, Blue);
      put(s, dir, "駐車禁止"); }
    { Symbol s; s.rect(0, 25, 100, 75, Blue, Blue); s.poly({{10, 43}, {62, 43}, {62, 33}, {90, 50}, {62, 67}, {62, 57}, {10, 57}}, White, White);
      put(s, dir, "一方通行"); }
}

// The frames of the name boxes, "<kind>.vgp": the first shape is the frame
// and the first text a placeholder that the name-box tool replaces, moving
// the frame's points by the difference of the two texts' widths. Kind 1 is
// a square box around one full-width letter (it grows to the right, or
// downwards for vertical text), 2 a national-route shield, 3 a prefectural
// road hexagon (first and last points mirror each other about the middle),
// 4 a circle around one digit.
bool writeNameBoxes(const QString &dir)
{
    { Symbol s; s.rect(0, 0, 50, 52, Black, White, 2); s.text("駅", 8, 6, 4, Black, false);
      if (!s.save(dir, "1")) return false; }
    { Symbol s; s.poly({{6, 0}, {0, 8}, {0, 30}, {12, 52}, {40, 76}, {68, 52}, {80, 30}, {80, 8}, {74, 0}}, White, rgb(0, 0, 255), 3);
      s.text("1", 30, 12, 4, White);
      if (!s.save(dir, "2")) return false; }
    { Symbol s; s.poly({{20, 0}, {0, 35}, {20, 70}, {80, 70}, {100, 35}, {80, 0}}, White, rgb(0, 0, 255), 3);
      s.text("1", 40, 15, 4, White);
      if (!s.save(dir, "3")) return false; }
    { Symbol s; s.circle(25, 25, 25, Black, White, 2); s.text("1", 18, 7.5, 3.5, Black);
      if (!s.save(dir, "4")) return false; }
    return true;
}

// A sheet of every part of the library, in rows by category, each named
// below its symbol: a document to look at the symbols as they print.
bool writeSheet(const QString &library, const QString &out)
{
    // The sheet is a full document, so it carries the document's own plot info. InsertPart uses
    // that plot info below.
    CTesmorDoc doc;
    CVokUnit &unit = doc.Unit();
    // Rows follow the order in which ListCategoryFolders returns the folders.
    const std::vector<PartsLibrary::Folder> folders = PartsLibrary::ListCategoryFolders(library);
    // Rows start at y -850 and move 400 down per folder. Parts start at x -1350 and move 310
    // right. The third part of the second row is therefore moved to (-730, -450).
    double y = -850;
    for (const PartsLibrary::Folder &f : folders) {
        const QString dir = library + QLatin1Char('/') + f.name;
        double x = -1350;
        CVokText head;
        head.MTextID = unit.NewTextId();
        head.MTextstr = f.name;
        head.MTextpntX = x;
        // The folder name is placed 100 above its row as a heading at size 7.
        head.MTextpntY = y - 100;
        head.MTextFontMenu.m_size = 7;
        unit.texts.Append(std::move(head));
        for (const QString &name : PartsLibrary::ListPartNames(dir)) {
            CVokUnit part;
            if (!ReadPartFile(dir + QLatin1Char('/') + name + QStringLiteral(".vgp"), part))
                continue;
            const int id = InsertPart(unit, part, doc.PlotInfo());
            if (id < 0)
                return false;
            CVokSelection sel;
            sel.Add(sel.GrpIds, id);
            CVokUnit before;
            before.Assign(unit);
            // MoveSelection shifts by (x, y) rather than moving to that point. Parts are drawn in
            // the 0 to 100 box, so the box's top-left ends up at (x, y). It is given a snapshot of
            // the unit taken just before the move.
            Transforms::MoveSelection(unit, sel, x, y, before);
            CVokText label;
            label.MTextID = unit.NewTextId();
            label.MTextstr = name;
            label.MTextpntX = x - 20;
            // Each name goes 115 below the row's y and 20 left of the symbol's left edge, just
            // under the 100 m box.
            label.MTextpntY = y + 115;
            label.MTextFontMenu.m_size = 3.5;
            unit.texts.Append(std::move(label));
            x += 310;
        }
        y += 400;
    }
    // The sheet's success is the result of SaveFile alone.
    return doc.SaveFile(out);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Options are recognised only with their exact argument counts. Any other count falls through
    // to the usage message and exit code 2.
    if (argc == 4 && QByteArray(argv[1]) == "--sheet") {
        // tesmor-mkparts --sheet LIBRARY OUT.q_v
        return writeSheet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--nameboxes") {
        // tesmor-mkparts --nameboxes share/tesmor/NameBox
        return writeNameBoxes(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tesmor-mkparts OUTDIR | --sheet LIBRARY OUT.q_v | --nameboxes OUTDIR\n");
        return 2;
    }
    // The category folder names are fixed here. writeSheet later finds the folders by listing the
    // library.
    const QString out = QString::fromLocal8Bit(argv[1]);
    transport(out + QStringLiteral("/交通"));
    publicPlaces(out + QStringLiteral("/公共施設"));
    sights(out + QStringLiteral("/名所・施設"));
    shops(out + QStringLiteral("/店舗"));
    signs(out + QStringLiteral("/記号・標識"));
    // The printed count leaves out failed parts. Exit code 1 means at least one part failed, even
    // though the rest were written.
    std::printf("%d parts written to %s\n", written, qPrintable(out));
    return failed == 0 ? 0 : 1;
}
