// tesmor-mksample OUT.q_v: writes the sample guide map that ships with the
// program, a station-front area: streets of several widths, a JR line with
// its station and name box, a private railway, a river with two bridges, a
// park, a school, a shrine and a post office from the starter parts,
// decorated street names, a speech balloon and a route number box.
//
// The map is built with the editor's own operations (the builders behind the
// balloon, bridge and name-box tools, the parts insertion); change it here
// and run the program again:
//   QT_QPA_PLATFORM=offscreen tesmor-mksample share/tesmor/samples/駅前案内図.q_v

#include "editor/tools/NameBox.h"
#include "geometry/LineObjEdit.h"
#include "geometry/ShapeBuilders.h"
#include "geometry/Transforms.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "render/DrawContext.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Uses the same packing as the parts tool: red in the low byte, blue in bits 16 to 23.
constexpr int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// Wraps one document and a draw context. Each builder appends to the document's unit and assigns a
// display layer (MLineLayer2, MTextLayer2 and so on). save() writes the result.
class SampleMap
{
public:
    SampleMap()
    {
        CPlotInfo &plot = m_doc.PlotInfo();
        // Paper size 0 and scale 10 give the same 1:10 scale the starter parts are drawn at.
        plot.PlotPaperSize = 0; // A4 landscape
        plot.PlotScale = 10;
        plot.Layers.Layer_Edit1 = 0;
        plot.Layers.Layer_Edit2 = 1;
        // Text widths for the name boxes are measured as on a screen at 4
        // pixels per paper millimetre.
        m_ctx.pixelsPerMm = 4.0;
        // With 4 pixels per mm at 1:10, one map metre is 0.4 pixels, so a 100 m part measures 40
        // pixels.
        m_ctx.unitsX = m_ctx.unitsY = m_ctx.pixelsPerMm / plot.PlotScale;
    }

    CVokUnit &unit() { return m_doc.Unit(); }
    const CPlotInfo &plot() const { return m_doc.PlotInfo(); }

    // Line objects get their colours from their type. Roads are white with a grey border. Railways
    // are dark, or red-brown when flg1 is non-zero. Any other type, such as the river, is light
    // blue with a blue border. All are on layer 1.
    CLineObj &linear(int type, std::vector<CDbPoint> pts, int wide, int flg1 = 0, int drawType = 0)
    {
        CLineObj o;
        o.MObjID = unit().NewObjId();
        o.MObjType = type;
        o.MObjDrawType = drawType;
        o.MObjWide = wide;
        o.MObjFlg1 = flg1;
        o.MObjPnt = std::move(pts);
        o.MObjLayer2 = 1;
        switch (type) {
        case CLineObj::Road:
            o.MObjColor = rgb(255, 255, 255);
            o.MObjHuchi = 1;
            o.MObjHuchiColor = rgb(120, 120, 120);
            break;
        case CLineObj::Railway: o.MObjColor = flg1 == 0 ? rgb(40, 40, 40) : rgb(150, 40, 40); o.MObjHuchi = 0; break;
        default:
            o.MObjColor = rgb(150, 200, 245);
            o.MObjHuchi = 1;
            o.MObjHuchiColor = rgb(70, 130, 200);
            break;
        }
        // build() reads MObjID from the returned reference straight away.
        return unit().objs.Append(std::move(o));
    }

    void bridge(int objId, CDbPoint a, CDbPoint b)
    {
        // The object is looked up by id. The bridge shapes between a and b are made from its own
        // points and width, using the plot info.
        const CLineObj &o = unit().objs[unit().FindObj(objId)];
        for (CVokLine &s : LineObjEdit::BridgeTunnelShapes(o, plot(), a, b)) {
            s.MLineID = unit().NewLineId();
            // Each bridge shape gets a fresh id and goes on layer 2, above the layer-1 roads and
            // river.
            s.MLineLayer2 = 2;
            unit().lines.Append(std::move(s));
        }
    }

    // A filled polygon with a width-1 outline. The default layer is 1, but the whole-map
    // background is passed layer 0.
    void area(std::vector<CDbPoint> pts, int32_t line, int32_t fill, int layer = 1)
    {
        CVokLine s;
        s.MLineID = unit().NewLineId();
        s.MLineType = 2;
        s.MLinePnt = std::move(pts);
        s.MLineColor = line;
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = fill;
        s.MLineWide = 1;
        s.MLineGradiation = 0;
        s.MLineLayer2 = layer;
        unit().lines.Append(std::move(s));
    }

    CVokText &text(const char *s, CDbPoint at, double size, int32_t colour = 0, bool bold = false)
    {
        CVokText t;
        t.MTextID = unit().NewTextId();
        t.MTextstr = QString::fromUtf8(s);
        t.MTextpntX = at.x;
        t.MTextpntY = at.y;
        // Starts from the document's default font, so the face name is set, then overrides the
        // size, colour and weight.
        t.MTextFontMenu = m_doc.DefaultFont();
        t.MTextFontMenu.m_size = size;
        t.MTextFontMenu.m_Color = colour;
        t.MTextFontMenu.lfWeight = bold ? 700 : 400;
        t.MTextLayer2 = 3;
        return unit().texts.Append(std::move(t));
    }

    // A decorated (outlined) text.
    void decorated(const char *s, CDbPoint at, double size, int32_t colour, int32_t frame, bool vertical = false)
    {
        CVokText &t = text(s, at, size, colour, true);
        // The outline flag and a thickness of 0.8 turn the outline on. Its colour is taken from
        // the font's back colour.
        t.MTextHuchiFlg = 1;
        t.MTextHuchiAtsumi = 0.8;
        t.MTextFontMenu.m_BackColor = frame;
        if (vertical) {
            t.MTextFontMenu.lfFaceName.prepend(QLatin1Char('@'));
            // Vertical text follows the LOGFONT convention: an '@' before the face name and an
            // escapement of 2700 tenths of a degree.
            t.MTextFontMenu.lfEscapement = 2700;
        }
    }

    // Moves group id so that the centre of its box lies at `at`.
    void moveGroup(int id, CDbPoint at)
    {
        const CVokGroup &g = unit().groups[unit().FindGroup(id)];
        // The centre of the group's stored bounds is used, so those bounds must be current. A part
        // drawn in the 0 to 100 box and sent to (-390, 495) moves by (-440, 445).
        const double cx = (g.MGrpminX + g.MGrpmaxX) / 2, cy = (g.MGrpminY + g.MGrpmaxY) / 2;
        CVokSelection sel;
        sel.Add(sel.GrpIds, id);
        CVokUnit before;
        before.Assign(unit());
        Transforms::MoveSelection(unit(), sel, at.x - cx, at.y - cy, before);
    }

    bool part(const char *category, const char *name, CDbPoint at)
    {
        // The path is m_parts/category/name.vgp, so m_parts must be set before any part is placed.
        const QString path = AppPaths::MixPath(AppPaths::MixPath(m_parts, QString::fromUtf8(category)),
                                               QString::fromUtf8(name) + QStringLiteral(".vgp"));
        CVokUnit p;
        if (!ReadPartFile(path, p)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
        const int id = InsertPart(unit(), p, plot());
        if (id < 0)
            return false;
        // The layer is set on the group and all its members before the move.
        setGroupLayer(id, 3);
        moveGroup(id, at);
        return true;
    }

    bool nameBox(int kind, const char *s, CDbPoint at, int sizeIndex = 2, bool vertical = false)
    {
        NameBox::Request r;
        r.kind = kind;
        r.text = QString::fromUtf8(s);
        r.vertical = vertical;
        r.sizeIndex = sizeIndex;
        r.textColour = NameBox::DefaultTextColour(kind);
        r.boxColour = NameBox::DefaultBoxColour(kind);
        r.face = m_doc.DefaultFont().lfFaceName;
        CVokUnit frame;
        if (!ReadPartFile(NameBox::FramePath(kind), frame))
            return false;
        const int id = NameBox::Build(unit(), frame, plot(), r, m_ctx);
        if (id < 0)
            return false;
        setGroupLayer(id, 3);
        moveGroup(id, at);
        return true;
    }

    bool balloon(CDbPoint a, CDbPoint b, CDbPoint tip, int form, int side, const char *s)
    {
        Shapes::BalloonForm f;
        f.form = form;
        f.side = side;
        std::optional<CVokLine> outline = Shapes::MakeBalloon(a, b, tip, f, 24, m_ctx.unitsX, plot());
        // MakeBalloon can return no outline, and then the balloon is skipped with false.
        if (!outline)
            return false;
        outline->MLineID = unit().NewLineId();
        outline->MLineColor = rgb(200, 80, 40);
        outline->MLinebNakanuri = 1;
        outline->MLineNakaColor = rgb(255, 250, 225);
        outline->MLineGradiation = 0;
        outline->MLineLayer2 = 3;
        const int lineId = outline->MLineID;
        unit().lines.Append(std::move(*outline));
        // The text is placed 40 right and 60 down from the rectangle's top-left. For (150, -900)
        // to (700, -700) it lands at (190, -840).
        CVokText &t = text(s, {std::min(a.x, b.x) + 40, std::min(a.y, b.y) + 60}, 5, rgb(120, 40, 10), true);
        CVokGroup g;
        g.MGrpID = unit().NewGroupId();
        g.MGrpLineID = {lineId};
        g.MGrpTextID = {t.MTextID};
        g.MGrpLayer2 = 3;
        // The outline has already been moved into the list, so the group id is written through a
        // fresh FindLine lookup.
        unit().lines[unit().FindLine(lineId)].MLineGrpID = g.MGrpID;
        t.MTextGrpID = g.MGrpID;
        const int gid = g.MGrpID;
        unit().groups.Append(std::move(g));
        // Bounds can be computed only once the group is in the unit.
        Transforms::UpdateGroupBounds(unit(), gid);
        return true;
    }

    bool save(const QString &out)
    {
        // Creates the output file's parent folder first, so a new samples folder works.
        QDir().mkpath(QFileInfo(out).absolutePath());
        QString error;
        if (!m_doc.SaveFile(out, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        return true;
    }

    // Public and set by main before build(). It is empty until then.
    QString m_parts;

private:
    void setGroupLayer(int id, int layer)
    {
        CVokGroup &g = unit().groups[unit().FindGroup(id)];
        g.MGrpLayer2 = layer;
        // Every line and text listed in the group moves to the same layer as the group.
        for (int l : g.MGrpLineID)
            unit().lines[unit().FindLine(l)].MLineLayer2 = layer;
        for (int t : g.MGrpTextID)
            unit().texts[unit().FindText(t)].MTextLayer2 = layer;
    }

    CTesmorDoc m_doc;
    DrawContext m_ctx;
};

// The order of the calls sets the stacking within each layer. ok chains with &&, so after the
// first failure the remaining parts, name boxes and balloon are skipped. The plain and decorated
// texts are still added, and false is returned.
bool build(SampleMap &m)
{
    using R = CLineObj;
    const int32_t green = rgb(200, 232, 190), school = rgb(245, 230, 200), block = rgb(238, 234, 226);
    // Town blocks and the park under everything.
    m.area({{-1400, -980}, {1400, -980}, {1400, 980}, {-1400, 980}}, block, block, 0);
    m.area({{250, 380}, {700, 380}, {700, 880}, {250, 880}}, rgb(90, 160, 80), green);
    m.area({{-620, 350}, {-160, 350}, {-160, 640}, {-620, 640}}, rgb(200, 150, 90), school);
    // Station building.
    m.area({{-260, -250}, {260, -250}, {260, -130}, {-260, -130}}, rgb(90, 90, 90), rgb(215, 215, 225), 2);

    // The river, smooth, with the two roads crossing it on bridges.
    m.linear(R::River, {{880, -980}, {960, -500}, {1080, 0}, {1000, 500}, {1060, 980}}, 4, 0, 3);
    // Railways: the JR line and a private line meeting it at the station.
    m.linear(R::Railway, {{-1400, -300}, {1400, -300}}, 2, 0);
    // flg1 = 1 gives the private line its red-brown colour.
    m.linear(R::Railway, {{-1400, 700}, {-900, 400}, {-500, -60}, {-300, -290}}, 1, 1);
    // Streets, widest first.
    const int avenue = m.linear(R::Road, {{-1400, 200}, {1400, 200}}, 3, 1).MObjID;
    m.linear(R::Road, {{0, -130}, {0, 980}}, 3, 1);
    // At y -450 the river is near x 970, inside the 880 to 1100 bridge span.
    const int north = m.linear(R::Road, {{-1400, -450}, {1400, -450}}, 2, 0).MObjID;
    m.linear(R::Road, {{0, -980}, {0, -450}}, 2, 0);
    m.linear(R::Road, {{-700, -130}, {-700, 980}}, 1, 0);
    m.linear(R::Road, {{-1400, 760}, {-700, 760}, {0, 760}}, 1, 0);
    m.linear(R::Road, {{500, 200}, {500, -130}, {0, -130}}, 0, 0);
    m.linear(R::Road, {{-1000, -130}, {0, -130}}, 0, 0);
    m.bridge(avenue, {960, 200}, {1200, 200});
    m.bridge(north, {880, -450}, {1100, -450});

    // Places from the starter parts.
    bool ok = m.part("公共施設", "学校", {-390, 495});
    ok = ok && m.part("名所・施設", "公園", {475, 630});
    ok = ok && m.part("名所・施設", "神社", {-1100, -20});
    ok = ok && m.part("公共施設", "郵便局", {250, 60});
    ok = ok && m.part("公共施設", "交番", {-150, -40});
    ok = ok && m.part("交通", "バス停", {120, -60});
    ok = ok && m.part("記号・標識", "方位記号", {1250, -830});
    // The station's name, the route number and the balloon.
    ok = ok && m.nameBox(1, "わかば台駅", {0, -380}, 4);
    ok = ok && m.nameBox(2, "246", {-1150, 200}, 4);
    ok = ok && m.nameBox(3, "12", {-700, -450}, 4);
    ok = ok && m.nameBox(4, "3", {600, -450}, 4);
    ok = ok && m.balloon({150, -900}, {700, -700}, {60, -600}, 1, 2, "北口から徒歩2分");
    // Street names and labels.
    m.decorated("駅前通り", {40, 300}, 5, rgb(30, 30, 30), rgb(255, 255, 255), true);
    m.decorated("さくら通り", {-620, 130}, 5, rgb(30, 30, 30), rgb(255, 255, 255));
    m.decorated("若葉川", {1100, 420}, 6, rgb(40, 90, 170), rgb(255, 255, 255), true);
    m.decorated("わかば台駅前 案内図", {-1360, -960}, 9, rgb(200, 60, 30), rgb(255, 255, 255));
    m.text("若葉台小学校", {-600, 570}, 4, rgb(110, 70, 20));
    m.text("わかば公園", {300, 760}, 4, rgb(40, 100, 40));
    m.text("若葉神社", {-1200, 60}, 4);
    m.text("JR 若葉線", {-1350, -360}, 3.5);
    m.text("わかば電鉄", {-1150, 420}, 3.5, rgb(150, 40, 40));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // A full QApplication is created, not the core one. That is why the usage line sets
    // QT_QPA_PLATFORM=offscreen.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tesmor-mksample OUT.q_v\n");
        return 2;
    }
    SampleMap map;
    // Parts are read from the "parts" folder inside the shared resource folder.
    map.m_parts = AppPaths::MixPath(AppPaths::SharedResourceFolder(), QStringLiteral("parts"));
    // If build fails, nothing is saved and the exit code is 1.
    if (!build(map))
        return 1;
    return map.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
