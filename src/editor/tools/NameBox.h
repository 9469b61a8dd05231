#pragma once

#include <QString>

#include <cstdint>

class CPlotInfo;
class CVokUnit;
class SettingsStore;
struct DrawContext;

// Name boxes: a station name or a route number in a frame, made from the
// frame part of its kind ("NameBox/<kind>.vgp") fitted to the text.
namespace NameBox {

// 1 "駅・長方形", 2 "国道", 3 "都道府県道", 4 "丸".
inline constexpr int kKinds = 4;
int32_t DefaultTextColour(int kind);
int32_t DefaultBoxColour(int kind);
// The sizes "小さめ" ... "大きめ" in per cent (index 2 is "標準").
int SizePercent(int sizeIndex);

struct Request
{
    int kind = 1;
    QString text; // CR LF between lines
    bool vertical = false; // kind 1 only
    int32_t textColour = 0;
    int32_t boxColour = 0xFFFFFF;
    QString face;
    int sizeIndex = 2;
};

// The frame file of a kind: in "NameBox" beside the program, else among the
// shared resources; the first of them that exists (the program's when none).
QString FramePath(int kind);

// Whether a frame part can be fitted: its first group has a text and a
// first shape of the form the kind needs (a four-cornered box for kind 1, a
// circle for kind 4, at least two points otherwise).
bool FrameUsable(const CVokUnit &part, int kind);

// Inserts the frame part (emptied) into unit as a new group, fits it to the
// request with text widths measured at ctx, centres its box on the drawing
// origin and scales it by the size. Returns the group's number, or -1 when
// the frame is not usable or the unit is full (nothing added).
int Build(CVokUnit &unit, CVokUnit &part, const CPlotInfo &plot, const Request &request, const DrawContext &ctx);

} // namespace NameBox

class CPaletteSlots;
class CTesmorView;
class UiPrompter;

namespace NameBox {

// "配置": cancels a placement under way; in select mode reads the kind's
// frame, inserts the fitted box as the only selected object and lets it
// follow the cursor until a click drops it. Shows "選択モードにしてください"
// in another mode, and a message when the frame file is missing or lacks a
// part. True when a box follows the cursor.
bool Place(CTesmorView &view, UiPrompter &prompter, const Request &request);

// Gives the palette slot the name-box palette, whose "配置" places the box
// and empties the text field.
void RegisterPalette(CTesmorView &view, CPaletteSlots &palettes, SettingsStore &store, UiPrompter &prompter);

} // namespace NameBox
