/*
 * Builds the tool panel from the editor's command actions and answers questions about where its
 * buttons sit. The map-size list is filled from MapSizeEntries in their order, and a choice in it
 * is passed on as mapSizeChosen with that index. Each button takes its command's QAction as
 * default action, so CEditorCommands alone decides its icon, text, enabled and checked state and
 * what a click does. Buttons are named "tool<id>"; Button finds them again by that name, and the
 * rectangle queries map a found button into panel coordinates.
 */
#include "editor/ToolPanel.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MapScale.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CommandId;

CToolPanel::CToolPanel(CEditorCommands &commands, int iconSize, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolPanelContents"));
    // A fixed 9-point font for the whole panel, inherited by every child widget.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto *sizeGroup = new QGroupBox(tr("地図サイズ"), this);
    auto *sizeLayout = new QVBoxLayout(sizeGroup);
    sizeLayout->setContentsMargins(4, 2, 4, 4);
    m_mapSize = new QComboBox(sizeGroup);
    m_mapSize->setObjectName(QStringLiteral("mapSizeList"));
    // Item i of the list is entry i of MapSizeEntries, so the index sent with mapSizeChosen can be
    // used on that table directly.
    for (const MapSizeEntry &e : MapSizeEntries())
        m_mapSize->addItem(QCoreApplication::translate("MapSize", e.label));
    sizeLayout->addWidget(m_mapSize);
    layout->addWidget(sizeGroup);
    // activated fires only on a user's choice, not on setCurrentIndex, so showing the document's
    // scale in the list does not send mapSizeChosen back.
    connect(m_mapSize, &QComboBox::activated, this, &CToolPanel::mapSizeChosen);

    const QSize icon(iconSize, iconSize);
    auto makeButton = [&](int id, Qt::ToolButtonStyle style) {
        auto *b = new QToolButton(this);
        // This name is the only key Button() uses to find the button; both must build it the same
        // way.
        b->setObjectName(QStringLiteral("tool%1").arg(id));
        b->setDefaultAction(commands.Action(id));
        b->setToolButtonStyle(style);
        b->setIconSize(icon);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_buttons.append(b);
        return b;
    };
    // Five full-width rows with text beside the icon.
    for (int id : {SelectTool, RoadTool, RailwayTool, RiverTool, PartsPalette})
        layout->addWidget(makeButton(id, Qt::ToolButtonTextBesideIcon));

    auto *pairs = new QGridLayout;
    pairs->setSpacing(3);
    // Three rows of two icon-only buttons, first of each pair in the left column.
    const int pairIds[][2] = {
        {BridgeTool, NameBoxTool}, {TextTool, DecoratedTextTool}, {UnderlayTool, ImageTool}};
    int row = 0;
    for (const auto &pair : pairIds) {
        pairs->addWidget(makeButton(pair[0], Qt::ToolButtonIconOnly), row, 0);
        pairs->addWidget(makeButton(pair[1], Qt::ToolButtonIconOnly), row, 1);
        ++row;
    }
    layout->addLayout(pairs);
    layout->addWidget(makeButton(DeleteTool, Qt::ToolButtonTextBesideIcon));

    auto *locks = new QHBoxLayout;
    locks->setSpacing(3);
    for (int id : {MouseFree, MouseAxisLock})
        locks->addWidget(makeButton(id, Qt::ToolButtonIconOnly));
    layout->addLayout(locks);

    layout->addWidget(makeButton(StretchRotate, Qt::ToolButtonTextOnly));
    layout->addWidget(makeButton(LayerList, Qt::ToolButtonTextOnly));
    // The double-line and balloon palettes open in the space below.
    layout->addStretch(1);
}

QToolButton *CToolPanel::Button(int commandId) const
{
    // Linear search over the 16 buttons made above; a command that has no button here gives
    // nullptr.
    for (QToolButton *b : m_buttons)
        if (b->objectName() == QStringLiteral("tool%1").arg(commandId))
            return b;
    return nullptr;
}

QRect CToolPanel::rectInPanel(const QWidget *w) const
{
    // A missing button yields an empty rectangle rather than a null dereference.
    if (!w)
        return {};
    return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

QRect CToolPanel::SelectButtonRect() const
{
    return rectInPanel(Button(SelectTool));
}

QRect CToolPanel::LayerButtonRect() const
{
    return rectInPanel(Button(LayerList));
}
