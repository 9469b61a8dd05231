/*
 * Builds the double-line palette, whose controls write straight into the view's rounding and
 * offset fields. The view holds the state: syncFromView copies its rounding flag and division
 * count into the controls with signals blocked, both at start and whenever the view reports a tool
 * display change. Distances are taken only when both fields hold usable numbers. Destruction
 * switches rounding off and, when a store is given, saves the offsets with two decimals and the
 * division count.
 */
#include "editor/dialogs/NisenDlg.h"

#include "editor/TesmorView.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

CNisenDlg::CNisenDlg(CTesmorView &view, SettingsStore *store, UiPrompter *prompter, int mode, QWidget *parent)
    : QWidget(parent), m_view(&view), m_store(store), m_prompter(prompter)
{
    setObjectName(QStringLiteral("NisenDlg"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    m_round = new QCheckBox(tr("アール作成"), this);
    grid->addWidget(m_round, 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("分割"), this), 1, 0);
    m_divisions = new QComboBox(this);
    // The entries are 12, 24, … 120: list index i stands for 12i + 12 divisions.
    for (int i = 0; i < 10; ++i)
        m_divisions->addItem(QString::number(12 * i + 12));
    grid->addWidget(m_divisions, 1, 1, 1, 2);
    m_left = new QLineEdit(this);
    m_right = new QLineEdit(this);
    m_left->setText(QString::asprintf("%.2f", view.LeftOffset));
    m_right->setText(QString::asprintf("%.2f", view.RightOffset));
    auto *leftLabel = new QLabel(tr("進行左側距離"), this);
    auto *rightLabel = new QLabel(tr("進行右側距離"), this);
    auto *leftUnit = new QLabel(tr("m"), this);
    auto *rightUnit = new QLabel(tr("m"), this);
    // The captions over their fields: the tool panel is narrow.
    grid->addWidget(leftLabel, 2, 0, 1, 3);
    grid->addWidget(m_left, 3, 0, 1, 2);
    grid->addWidget(leftUnit, 3, 2);
    grid->addWidget(rightLabel, 4, 0, 1, 3);
    grid->addWidget(m_right, 5, 0, 1, 2);
    grid->addWidget(rightUnit, 5, 2);
    // Mode 3 only hides the distance widgets; they still exist, and the view's offsets stay as
    // they were.
    if (mode == 3)
        for (QWidget *w : {static_cast<QWidget *>(leftLabel), static_cast<QWidget *>(rightLabel),
                           static_cast<QWidget *>(leftUnit), static_cast<QWidget *>(rightUnit),
                           static_cast<QWidget *>(m_left), static_cast<QWidget *>(m_right)})
            w->hide();

    // Synced before any handler is connected.
    syncFromView();
    connect(m_round, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_view->RoundCorners)
            return;
        // Rounding needs at least two clicked points; otherwise the box is unticked again with its
        // signals blocked, so this handler does not run a second time.
        if (on && m_view->ClickPoints.size() < 2) {
            if (m_prompter)
                m_prompter->Message(tr("アール作成には２点以上を指定している必要があります"),
                                    UiPrompter::Icon::Information);
            const QSignalBlocker block(m_round);
            m_round->setChecked(false);
            return;
        }
        m_view->RoundCorners = on;
        m_view->viewport()->update();
    });
    connect(m_divisions, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 (an emptied list) leaves the division count as it was but still repaints.
        if (i >= 0)
            m_view->RoundDivisions = 12 * i + 12;
        m_view->viewport()->update();
    });
    // textEdited fires only when the user types, not on the setText calls above.
    connect(m_left, &QLineEdit::textEdited, this, &CNisenDlg::takeDistances);
    connect(m_right, &QLineEdit::textEdited, this, &CNisenDlg::takeDistances);
    // A tool step may switch the rounding off.
    connect(m_view, &CTesmorView::toolDisplayChanged, this, &CNisenDlg::syncFromView);
}

CNisenDlg::~CNisenDlg()
{
    // The guarded pointer is null if the view was destroyed first.
    if (!m_view)
        return;
    // Rounding is switched off even when nothing is saved.
    m_view->RoundCorners = false;
    if (!m_store)
        return;
    using namespace SettingsKeys::Utility;
    m_store->Write(tool_nisen_l, QString::asprintf("%.2f", m_view->LeftOffset));
    m_store->Write(tool_nisen_r, QString::asprintf("%.2f", m_view->RightOffset));
    m_store->Write(tool_nijyuusen_rbunkatu, m_view->RoundDivisions);
}

void CNisenDlg::syncFromView()
{
    const QSignalBlocker a(m_round), b(m_divisions);
    m_round->setChecked(m_view->RoundCorners);
    // Converts the division count back to an index: 36 gives 2, 100 gives 7 (shown as 96), and
    // values outside 12..120 are clamped to the ends.
    m_divisions->setCurrentIndex(std::clamp(m_view->RoundDivisions / 12 - 1, 0, 9));
}

void CNisenDlg::takeDistances()
{
    // Both fields must parse and be finite, and they must not both be zero. For example, 1.5 and 0
    // are taken, while 0 and 0, or any text that does not parse, leave the view unchanged.
    bool okL = false, okR = false;
    const double l = m_left->text().trimmed().toDouble(&okL);
    const double r = m_right->text().trimmed().toDouble(&okR);
    // Taken when at least one distance is not zero.
    if (!okL || !okR || (l == 0.0 && r == 0.0) || !std::isfinite(l) || !std::isfinite(r))
        return;
    m_view->LeftOffset = l;
    m_view->RightOffset = r;
    m_view->viewport()->update();
}
