#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

// The eight places where tool palettes open. A slot is empty or holds one
// open palette; ResetTools empties them all.
enum class PaletteSlot {
    LinearObject,  // roads, railways, rivers: below the "プロパティ" group
    Text,          // below the "プロパティ" group
    Shape,         // top of the property panel
    NameBox,       // top of the property panel
    Bridge,        // top of the property panel
    DecoratedText, // top of the property panel
    DoubleLine,    // tool panel, under the layer button
    Balloon,       // tool panel, under the layer button
};
inline constexpr int kPaletteSlotCount = 8;

// Where palettes are put.
enum class PalettePlace { BelowPropertyGroup, PropertyPanelTop, ToolPanel };
PalettePlace PlaceOf(PaletteSlot slot);

// Opens, places and closes the tool palettes.
//
// A palette is made by the factory its tool registers (with a parameter the
// tool command passes: the shape style set, the double-line palette's mode or
// the linear-object kind). A slot whose tool has not registered a palette is
// still opened and closed, so its state can be asked, but shows nothing.
class CPaletteSlots : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(QWidget *parent, int param)>;

    // Where the places lie: the property panel, the bottom of its group, the
    // tool panel, and in it the select button (left edge and width) and the
    // layer button (palettes start 5 pixels below it).
    struct Hosts {
        QWidget *propertyPanel = nullptr;
        std::function<int()> propertyGroupBottom;
        QWidget *toolPanel = nullptr;
        std::function<QRect()> selectButton;
        std::function<QRect()> layerButton;
    };

    explicit CPaletteSlots(Hosts hosts, QObject *parent = nullptr);
    ~CPaletteSlots() override;

    void SetFactory(PaletteSlot slot, Factory factory);

    // Opens the slot's palette unless it is open already.
    void Open(PaletteSlot slot, int param = 0);
    // Destroys the slot's palette.
    void Close(PaletteSlot slot);
    void CloseAll();

    bool IsOpen(PaletteSlot slot) const { return m_slots[index(slot)].open; }
    // The open palette's window, or nullptr (closed, or no palette registered).
    QWidget *Palette(PaletteSlot slot) const { return m_slots[index(slot)].widget; }
    // The rectangle, in its host's coordinates, that a palette of this height
    // takes in the slot.
    QRect Placement(PaletteSlot slot, int height) const;
    // Moves the open palettes to their places (after the panels changed size).
    void Relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> widget;
        bool open = false;
    };
    static int index(PaletteSlot slot) { return int(slot); }
    QWidget *hostOf(PaletteSlot slot) const;
    void place(PaletteSlot slot);

    Hosts m_hosts;
    std::array<Entry, kPaletteSlotCount> m_slots;
};
