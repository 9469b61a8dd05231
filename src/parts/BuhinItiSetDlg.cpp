/*
 * Edits how a part is turned when placed (seven choices, the seventh with a typed angle) and its
 * horizontal and vertical size factors, all read from and written back to the settings store. The
 * constructor fills the controls from the stored values; accept checks the text fields, writes the
 * store and only then closes the dialog.
 */
#include "parts/BuhinItiSetDlg.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace SettingsKeys::Utility;

CBuhinItiSetDlg::CBuhinItiSetDlg(SettingsStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(tr("部品の向き、大きさ"));
    auto *layout = new QVBoxLayout(this);
    auto *turn = new QGroupBox(tr("部品の向き"), this);
    auto *turnLayout = new QGridLayout(turn);
    const char *labels[] = {"標準", "左90度回転", "右90度回転", "180度回転", "上下反転", "左右反転", "指定角度"};
    auto *group = new QButtonGroup(this);
    // Button ids run 1 to 7, the same numbers stored under buhin_haiti_muki; the grid puts two per
    // row, so the seventh (i = 6) lands at row 3, column 0, beside the angle edit at column 1.
    for (int i = 0; i < 7; ++i) {
        m_radios[size_t(i)] = new QRadioButton(tr(labels[i]), turn);
        group->addButton(m_radios[size_t(i)], i + 1);
        turnLayout->addWidget(m_radios[size_t(i)], i / 2, i % 2);
    }
    m_angle = new QLineEdit(store.Read(buhin_haiti_mukikakudo), turn);
    turnLayout->addWidget(m_angle, 3, 1);
    layout->addWidget(turn);

    auto *size = new QGroupBox(tr("部品の大きさ"), this);
    auto *sizeLayout = new QHBoxLayout(size);
    m_factorX = new QLineEdit(QString::asprintf("%.2f", store.ReadDouble(buhin_haiti_ookisa_bai_y)), size);
    m_factorY = new QLineEdit(QString::asprintf("%.2f", store.ReadDouble(buhin_haiti_ookisa_bai_t)), size);
    sizeLayout->addWidget(new QLabel(tr("横"), size));
    sizeLayout->addWidget(m_factorX);
    sizeLayout->addWidget(new QLabel(tr("倍"), size));
    sizeLayout->addWidget(new QLabel(tr("縦"), size));
    sizeLayout->addWidget(m_factorY);
    sizeLayout->addWidget(new QLabel(tr("倍"), size));
    layout->addWidget(size);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBuhinItiSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBuhinItiSetDlg::reject);
    layout->addWidget(buttons);

    // A stored value outside 1 to 7 leaves every radio unchecked and the angle edit disabled.
    const int muki = store.Read(buhin_haiti_muki);
    if (muki >= 1 && muki <= 7)
        m_radios[size_t(muki - 1)]->setChecked(true);
    m_angle->setEnabled(muki == 7);
    // Keeps the angle edit enabled only while the seventh choice is checked.
    connect(m_radios[6], &QRadioButton::toggled, m_angle, &QWidget::setEnabled);
}

QRadioButton *CBuhinItiSetDlg::Orientation(int value) const
{
    return value >= 1 && value <= 7 ? m_radios[size_t(value - 1)] : nullptr;
}

void CBuhinItiSetDlg::accept()
{
    QString angle = m_angle->text().trimmed();
    bool ok = false;
    const double a = angle.toDouble(&ok);
    // An unreadable angle or one outside 0 to 360 is stored as "0"; otherwise the trimmed text
    // itself is stored, not the parsed number.
    if (!ok || a > 360 || a < 0)
        angle = QStringLiteral("0");
    m_store.Write(buhin_haiti_mukikakudo, angle);
    // If no radio is checked, the stored orientation is left as it was.
    for (int i = 0; i < 7; ++i)
        if (m_radios[size_t(i)]->isChecked()) {
            m_store.Write(buhin_haiti_muki, i + 1);
            break;
        }
    // Same rule for each factor: text that does not parse, a value of 0 or less, or one above 1000
    // is stored as "1".
    auto factor = [](QLineEdit *edit) {
        QString text = edit->text().trimmed();
        bool good = false;
        const double v = text.toDouble(&good);
        return !good || v <= 0 || v > 1000 ? QStringLiteral("1") : text;
    };
    m_store.Write(buhin_haiti_ookisa_bai_t, factor(m_factorY));
    m_store.Write(buhin_haiti_ookisa_bai_y, factor(m_factorX));
    QDialog::accept();
}
