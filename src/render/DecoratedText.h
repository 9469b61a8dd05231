#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class CFontMenu;
struct DrawContext;

// How a decorated text ("修飾文字") is drawn: its letters as outlines.
struct DecoratedStyle
{
    double outlineMm = 2.0; // outline width, paper mm (1 pixel when negative)
    int warpShape = 0;      // 0 none, 1-6 the perspective warps
    int warpStrength = 5;   // 1-9
    int fillFlag = 1;       // 1 outline and fill, 2 outline only
    int32_t fillColour = 0;           // COLORREF
    int32_t outlineColour = 0xFFFFFF; // COLORREF
    int opacity = 100;      // per cent, for outline and fill
};

// Draws text (at most 512 characters, lines at line feeds) as outlined
// letters with its top-left at the device point anchor. The font's size
// follows the text height rule; its escapement is ignored (the text stays
// upright) except that a vertical "@" face at 2700 writes downward columns,
// each next one to the right. Also draws the decorated-text palette's preview.
void DrawDecoratedText(QPainter &p, const DrawContext &ctx, const CFontMenu &font, const QString &text,
                       QPoint anchor, const DecoratedStyle &style);

// One decorated text a drawing pass is about to draw.
struct DecoratedTextJob
{
    const CFontMenu *font = nullptr;
    QString text;
    QPoint anchor;
    DecoratedStyle style;
};

// Paints the letters of decorated texts ahead on helper threads while the
// caller draws something else. Start hands over the texts that the caller's
// next DrawDecoratedText calls on painter p will draw; Finish helps paint
// what is left, waits, and gives what was painted to those calls, which then
// only blend it in (the same pixels as painting it then). Nothing happens
// with one thread or a painter that takes no letter tiles. One object per
// drawing thread; what Finish gave is dropped at the next Finish and when the
// object ends.
class DecoratedTextPrefetch
{
public:
    DecoratedTextPrefetch();
    ~DecoratedTextPrefetch();
    DecoratedTextPrefetch(const DecoratedTextPrefetch &) = delete;
    DecoratedTextPrefetch &operator=(const DecoratedTextPrefetch &) = delete;

    // Whether Start can do anything for painter p.
    static bool Helps(const QPainter &p);
    void Start(QPainter &p, const DrawContext &ctx, const std::vector<DecoratedTextJob> &texts);
    void Finish();

private:
    struct Batch;
    std::shared_ptr<Batch> m_batch;
};

// How many threads paint letters at once, the drawing thread included; 0
// (the default) for one per processor core, 1 for the drawing thread alone.
void SetDecoratedTextThreads(int threads);

// Forgets the letter tiles and glyph outlines the calling thread keeps, so
// that the next picture paints every letter anew.
void ForgetDecoratedTextTiles();
