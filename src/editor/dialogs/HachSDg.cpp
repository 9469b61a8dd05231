/*
 * Dialog editing hatch pattern settings (kind, spacing, distance, angle and base point) with a
 * live preview, and Load and Save of those settings in the settings store. Each field edit is
 * parsed and, when valid, written into m_set and the preview redrawn; finishing an edit rewrites
 * the field from m_set, so rejected text reverts. HatchPreview builds a rectangle in a scratch
 * unit, runs Hatch::MakePattern on it with the current settings and draws the resulting lines
 * scaled to pixels.
 */
#include "editor/dialogs/HachSDg.h"

#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/NumberText.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// The picture box: the pattern on a rectangle filling it, the middle of the
// box standing for the map origin.
class HatchPreview : public QWidget
{
public:
    // A pixels-per-metre value that is not positive becomes 1, so the scale never divides by zero
    // or flips.
    HatchPreview(double pixelsPerMetre, double metresPerMm, QWidget *parent)
        : QWidget(parent), m_ppm(pixelsPerMetre > 0 ? pixelsPerMetre : 1.0), m_mpm(metresPerMm)
    {
        setFixedSize(240, 160);
        setObjectName(QStringLiteral("preview"));
    }

    void Show(const Hatch::Settings &set)
    {
        // Half the box in metres: 240 pixels wide at 100 pixels per metre gives hw = 1.2.
        const double hw = width() / 2.0 / m_ppm, hh = height() / 2.0 / m_ppm;
        CVokUnit scratch;
        CVokLine rect;
        rect.MLineID = scratch.NewLineId();
        rect.MLineType = 1;
        // The corners of a closed outline centred on the origin, listed in order around the box.
        rect.MLinePnt = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        CVokSelection outline;
        outline.Add(outline.LineIds, rect.MLineID);
        scratch.lines.Append(std::move(rect));
        CVokSelection made;
        // The outline is the only edge source. The pattern's lines are added to scratch and their
        // ids collected in made.
        Hatch::MakePattern(scratch, made, {}, Hatch::CollectEdges(scratch, outline), set, m_mpm);
        // The previous pattern is replaced on each Show.
        m_lines.clear();
        for (int id : made.LineIds) {
            const auto &p = std::as_const(scratch.lines)[scratch.FindLine(id)].MLinePnt;
            // Only the first and last point of each pattern line are drawn.
            m_lines.emplace_back(toPixel(p.front()), toPixel(p.back()));
        }
        update();
    }

    int LineCount() const { return int(m_lines.size()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        p.setPen(QPen(Qt::black, 1));
        for (const auto &[a, b] : m_lines)
            p.drawLine(a, b);
    }

private:
    // The origin is at the box centre, and positive y runs down the box.
    QPointF toPixel(const CDbPoint &pt) const { return {width() / 2.0 + pt.x * m_ppm, height() / 2.0 + pt.y * m_ppm}; }

    double m_ppm, m_mpm;
    std::vector<std::pair<QPointF, QPointF>> m_lines;
};

namespace {

using namespace SettingsKeys::Utility;

// A value as the settings keep it: two decimals.
double twoPlaces(double v)
{
    // For example 0.004 prints as 0.00 and so becomes 0.
    return QString::asprintf("%.2f", v).toDouble();
}

} // namespace

CHachSDg::CHachSDg(const Hatch::Settings &initial, double pixelsPerMetre, double metresPerMm, QWidget *parent)
    : QDialog(parent), m_set(initial)
{
    setWindowTitle(tr("模様の作成"));
    auto *box = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    grid->addWidget(new QLabel(tr("模様種類"), this), 0, 0);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItems({tr("1本"), tr("2本"), tr("3本"), tr("格子"), tr("目地（レンガ）")});
    grid->addWidget(m_kind, 0, 1, 1, 3);
    // Each field is applied live through fieldEdited and reformatted from the settings by
    // fieldFinished.
    const auto field = [&](const QString &label, const char *name, int row, int col) {
        grid->addWidget(new QLabel(label, this), row, col);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(edit, row, col + 1);
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { fieldEdited(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { fieldFinished(edit); });
        return edit;
    };
    m_pitch = field(tr("ピッチ"), "pitch", 1, 0);
    m_distance = field(tr("間隔"), "distance", 1, 2);
    m_angle = field(tr("角度"), "angle", 2, 0);
    grid->addWidget(new QLabel(tr("度"), this), 2, 2);
    grid->addWidget(new QLabel(tr("基点"), this), 3, 0);
    m_baseX = field(tr("→"), "baseX", 4, 0);
    m_baseY = field(tr("↓"), "baseY", 4, 2);
    m_preview = new HatchPreview(pixelsPerMetre, metresPerMm, this);
    box->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // An out-of-range kind falls back to Single before it is used as a list index.
    if (m_set.kind < 0 || m_set.kind > Hatch::Brick)
        m_set.kind = Hatch::Single;
    m_kind->setCurrentIndex(m_set.kind);
    // The pitch field is filled by showKind, since the value it shows depends on the kind.
    for (QLineEdit *e : {m_distance, m_angle, m_baseX, m_baseY})
        e->setText(textOf(e));
    // Connected after the initial index is set, so setting that index does not run this handler.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_set.kind = kind;
        showKind();
        updatePreview();
    });
    showKind();
    updatePreview();
}

QString CHachSDg::textOf(QLineEdit *field) const
{
    if (field == m_pitch)
        return QString::asprintf("%.2f", m_set.kind >= Hatch::Grid ? m_set.spacing2 : m_set.spacing);
    if (field == m_distance)
        return QString::asprintf("%.2f", m_set.distance);
    if (field == m_angle)
        return QString::asprintf("%.2f", m_set.angle);
    // Any other field is a base point, shown with one decimal.
    return QString::asprintf("%.1f", field == m_baseX ? m_set.baseX : m_set.baseY);
}

void CHachSDg::showKind()
{
    // One field shows the spacing of the kind chosen.
    m_pitch->setText(textOf(m_pitch));
    // The distance applies only to kinds before Grid, and the angle to every kind but Brick.
    m_distance->setEnabled(m_set.kind < Hatch::Grid);
    m_angle->setEnabled(m_set.kind != Hatch::Brick);
}

void CHachSDg::fieldEdited(QLineEdit *field)
{
    bool ok = false;
    const double v = NumberText::parseDouble(field->text().trimmed().toUtf8(), &ok);
    // Text that does not parse, or an infinite value, leaves the setting in force; the field keeps
    // the typed text until editing finishes.
    if (!ok || !std::isfinite(v))
        return;
    if (field == m_pitch || field == m_distance) {
        // A spacing that would be kept as 0.00 is no spacing.
        if (!(twoPlaces(v) > 0))
            return;
        if (field == m_distance)
            m_set.distance = twoPlaces(v);
        else if (m_set.kind >= Hatch::Grid)
            m_set.spacing2 = twoPlaces(v);
        else
            m_set.spacing = twoPlaces(v);
    } else if (field == m_angle) {
        // The angle must lie in [0, 360) and is kept unrounded.
        if (v < 0 || v >= 360)
            return;
        m_set.angle = v;
    } else if (field == m_baseX) {
        // A base point takes any finite value.
        m_set.baseX = v;
    } else {
        m_set.baseY = v;
    }
    updatePreview();
}

void CHachSDg::fieldFinished(QLineEdit *field)
{
    // A value out of range leaves the field at the value in force.
    field->setText(textOf(field));
}

void CHachSDg::updatePreview()
{
    m_preview->Show(m_set);
}

int CHachSDg::PreviewLineCount() const
{
    return m_preview->LineCount();
}

Hatch::Settings CHachSDg::Load(const SettingsStore &store)
{
    // Each value is checked on its own and replaced by a default when unusable.
    Hatch::Settings set;
    set.kind = store.Read(hach_combo);
    if (set.kind < 0 || set.kind > Hatch::Brick)
        set.kind = Hatch::Single;
    const auto positive = [&](const SettingsStringKey &key, double fallback) {
        const double v = store.ReadDouble(key);
        // The rounding only decides validity: an accepted v is kept unrounded, while a non-finite
        // value or one that rounds to 0.00 or less gives the fallback.
        return std::isfinite(v) && twoPlaces(v) > 0 ? v : fallback;
    };
    set.spacing = positive(hach_kankaku, 3.0);
    set.spacing2 = positive(hach_kankaku2, 3.0);
    set.distance = positive(hach_pich, 1.0);
    set.angle = store.ReadDouble(hach_kakudo);
    // The negation catches NaN as well as values out of range.
    if (!(set.angle >= 0 && set.angle < 360))
        set.angle = 0;
    set.baseX = store.ReadDouble(hach_kitenx);
    set.baseY = store.ReadDouble(hach_kiteny);
    if (!std::isfinite(set.baseX))
        set.baseX = 0;
    if (!std::isfinite(set.baseY))
        set.baseY = 0;
    return set;
}

void CHachSDg::Save(SettingsStore &store, const Hatch::Settings &set)
{
    store.Write(hach_combo, set.kind);
    // Written as text with the precision the dialog shows: two decimals, and one for the base
    // point.
    store.Write(hach_kankaku, QString::asprintf("%.2f", set.spacing));
    store.Write(hach_kankaku2, QString::asprintf("%.2f", set.spacing2));
    store.Write(hach_pich, QString::asprintf("%.2f", set.distance));
    store.Write(hach_kakudo, QString::asprintf("%.2f", set.angle));
    store.Write(hach_kitenx, QString::asprintf("%.1f", set.baseX));
    store.Write(hach_kiteny, QString::asprintf("%.1f", set.baseY));
}
