/*
 * Keeps one entry per PaletteSlot, holding its factory, its widget and an open flag. Open makes
 * the widget through the factory, parented to the slot's host panel, and then place sizes it by
 * Placement. An event filter on both host panels calls Relayout on resize and layout requests, so
 * open palettes follow the panels. Close deletes the widget and clears the flag.
 */
#include "editor/PaletteSlots.h"

#include <QEvent>

// LinearObject and Text go below the group, DoubleLine and Balloon go to the tool panel, and every
// other slot goes to the top of the property panel.
PalettePlace PlaceOf(PaletteSlot slot)
{
    switch (slot) {
    case PaletteSlot::LinearObject:
    case PaletteSlot::Text:
        return PalettePlace::BelowPropertyGroup;
    case PaletteSlot::DoubleLine:
    case PaletteSlot::Balloon:
        return PalettePlace::ToolPanel;
    default:
        return PalettePlace::PropertyPanelTop;
    }
}

CPaletteSlots::CPaletteSlots(Hosts hosts, QObject *parent) : QObject(parent), m_hosts(std::move(hosts))
{
    // Either host may be null; the filter is installed only on those that exist.
    for (QWidget *host : {m_hosts.propertyPanel, m_hosts.toolPanel})
        if (host)
            host->installEventFilter(this);
}

CPaletteSlots::~CPaletteSlots()
{
    CloseAll();
}

void CPaletteSlots::SetFactory(PaletteSlot slot, Factory factory)
{
    m_slots[index(slot)].factory = std::move(factory);
}

QWidget *CPaletteSlots::hostOf(PaletteSlot slot) const
{
    return PlaceOf(slot) == PalettePlace::ToolPanel ? m_hosts.toolPanel : m_hosts.propertyPanel;
}

void CPaletteSlots::Open(PaletteSlot slot, int param)
{
    Entry &e = m_slots[index(slot)];
    if (e.open)
        return;
    // The slot is marked open before the factory and host checks, so a second Open does nothing
    // until Close, even when nothing was made.
    e.open = true;
    QWidget *host = hostOf(slot);
    if (!e.factory || !host)
        return;
    e.widget = e.factory(host, param);
    if (!e.widget)
        return;
    place(slot);
    e.widget->show();
    e.widget->raise();
}

void CPaletteSlots::Close(PaletteSlot slot)
{
    Entry &e = m_slots[index(slot)];
    e.open = false;
    // The widget is held by a QPointer, so a palette already destroyed, for example with its host,
    // gives null here and the delete does nothing.
    delete e.widget.data();
    e.widget = nullptr;
}

void CPaletteSlots::CloseAll()
{
    for (int i = 0; i < kPaletteSlotCount; ++i)
        Close(PaletteSlot(i));
}

QRect CPaletteSlots::Placement(PaletteSlot slot, int height) const
{
    switch (PlaceOf(slot)) {
    case PalettePlace::BelowPropertyGroup: {
        // With the group bottom at 120, a panel width of 180 and a height of 60, the result is
        // QRect(0, 120, 180, 60).
        const int top = m_hosts.propertyGroupBottom ? m_hosts.propertyGroupBottom() : 0;
        const int width = m_hosts.propertyPanel ? m_hosts.propertyPanel->width() : 0;
        return QRect(0, top, width, height);
    }
    case PalettePlace::PropertyPanelTop:
        return QRect(0, 0, m_hosts.propertyPanel ? m_hosts.propertyPanel->width() : 0, height);
    case PalettePlace::ToolPanel: {
        const QRect select = m_hosts.selectButton ? m_hosts.selectButton() : QRect();
        const QRect layer = m_hosts.layerButton ? m_hosts.layerButton() : QRect();
        // QRect::bottom() is inclusive, so adding 1 gives the first row below the layer button,
        // then a 5-pixel gap. A button from y 200 with height 30 has bottom 229, so the palette
        // starts at 235.
        return QRect(select.left(), layer.bottom() + 1 + 5, select.width(), height);
    }
    }
    return {};
}

void CPaletteSlots::place(PaletteSlot slot)
{
    QWidget *w = m_slots[index(slot)].widget;
    if (!w)
        return;
    // A palette keeps its own height.
    const int height =
        w->height() > 0 && w->testAttribute(Qt::WA_Resized) ? w->height() : w->sizeHint().height();
    w->setGeometry(Placement(slot, height));
}

void CPaletteSlots::Relayout()
{
    for (int i = 0; i < kPaletteSlotCount; ++i)
        place(PaletteSlot(i));
}

bool CPaletteSlots::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        Relayout();
    // The event is always passed on and never consumed.
    return QObject::eventFilter(watched, event);
}
