#pragma once

// A synthetic drawing for benchmarks: roads, railways and rivers with many
// vertices, shapes of every kind, texts and placed parts, spread over
// several layers. The same count and seed always give the same drawing.
#include "model/VokUnit.h"

#include <random>

namespace SyntheticMap {

// Fills unit with n records: about 40% linear objects, 35% shapes, 20% texts
// and 5% parts (each part grouping two shapes and a text of the counts above).
inline void Fill(CVokUnit &unit, int n, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-2000.0, 2000.0), step(-40.0, 40.0);
    std::uniform_int_distribution<int> layer(1, 15), colour(0, 0xFFFFFF);
    const int objs = n * 40 / 100, shapes = n * 35 / 100, texts = n * 20 / 100;
    const int parts = n - objs - shapes - texts;
    unit.objs.reserve(objs);
    for (int i = 0; i < objs; ++i) {
        CLineObj o;
        o.MObjID = unit.NewObjId();
        o.MObjType = i % 3;
        o.MObjWide = i % 5;
        o.MObjColor = colour(rng);
        o.MObjHuchi = 1;
        o.MObjLayer1 = layer(rng);
        CDbPoint p{pos(rng), pos(rng)};
        const int count = 30 + i % 31;
        o.MObjPnt.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            o.MObjPnt.push_back(p);
            p.x += step(rng);
            p.y += step(rng);
        }
        unit.objs.Append(std::move(o));
    }
    unit.lines.reserve(shapes);
    for (int i = 0; i < shapes; ++i) {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = i % 7;
        s.MLineColor = colour(rng);
        s.MLinebNakanuri = i % 2;
        s.MLineLayer1 = layer(rng);
        const int count = s.MLineType == 3 ? 1 : 2 + i % 7;
        CDbPoint p{pos(rng), pos(rng)};
        for (int k = 0; k < count; ++k) {
            s.MLinePnt.push_back(p);
            p.x += step(rng);
            p.y += step(rng);
        }
        if (s.MLineType == 3)
            s.MLineParam = {std::abs(step(rng)) + 1.0};
        unit.lines.Append(std::move(s));
    }
    unit.texts.reserve(texts);
    for (int i = 0; i < texts; ++i) {
        CVokText t;
        t.MTextID = unit.NewTextId();
        t.MTextstr = QStringLiteral("駅前通り%1").arg(i);
        t.MTextpntX = pos(rng);
        t.MTextpntY = pos(rng);
        t.MTextLayer1 = layer(rng);
        t.MTextHuchiFlg = i % 3;
        unit.texts.Append(std::move(t));
    }
    // Parts take over shapes and texts made above as their members.
    unit.groups.reserve(parts);
    for (int i = 0; i < parts && 2 * i + 1 < unit.lines.size() && i < unit.texts.size(); ++i) {
        CVokGroup g;
        g.MGrpID = unit.NewGroupId();
        for (int k : {2 * i, 2 * i + 1}) {
            g.MGrpLineID.push_back(unit.lines[k].MLineID);
            unit.lines[k].MLineGrpID = g.MGrpID;
        }
        g.MGrpTextID.push_back(unit.texts[i].MTextID);
        unit.texts[i].MTextGrpID = g.MGrpID;
        g.MGrpminX = pos(rng);
        g.MGrpminY = pos(rng);
        g.MGrpmaxX = g.MGrpminX + 30;
        g.MGrpmaxY = g.MGrpminY + 30;
        g.MGrpLayer1 = layer(rng);
        unit.groups.Append(std::move(g));
    }
}

} // namespace SyntheticMap
