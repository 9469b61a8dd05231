/*
 * Builds the balloon palette's three radio groups and keeps them in step with the BalloonForm it
 * edits by reference. A click stores the button's id in the form's form, side or position field.
 * Then sync rechecks all three groups and relabels the position buttons for the current side, and
 * only after that is changed emitted. The position buttons start without text, so it is sync alone
 * that gives them their labels.
 */
#include "editor/dialogs/HukidashiDg.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

CHukidashiDg::CHukidashiDg(Shapes::BalloonForm &form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("CHukidashiDg"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Makes one titled group box of radio buttons. Button i gets id i, object name prefix plus i,
    // and slot i of buttons, so buttons must be at least as long as names; the three calls below
    // pass 3, 4 and 3 names for arrays of 3, 4 and 3.
    auto makeGroup = [&](const QString &title, auto &buttons, const std::initializer_list<const char *> names,
                         const char *prefix, auto onPick) {
        auto *box = new QGroupBox(title, this);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(4, 2, 4, 2);
        auto *group = new QButtonGroup(this);
        int i = 0;
        for (const char *n : names) {
            // A null name leaves the button blank until sync labels it.
            auto *r = new QRadioButton(n ? tr(n) : QString(), box);
            r->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i));
            group->addButton(r, i);
            row->addWidget(r);
            buttons[size_t(i)] = r;
            ++i;
        }
        connect(group, &QButtonGroup::idClicked, this, [this, onPick](int id) {
            onPick(id);
            sync();
            emit changed();
        });
        layout->addWidget(box);
    };
    makeGroup(tr("形状"), m_forms, {QT_TR_NOOP("四角形"), QT_TR_NOOP("角丸四角"), QT_TR_NOOP("楕円")}, "form",
              [this](int id) { m_form.form = id; });
    makeGroup(tr("方向"), m_sides, {QT_TR_NOOP("上"), QT_TR_NOOP("左"), QT_TR_NOOP("下"), QT_TR_NOOP("右")}, "side",
              [this](int id) { m_form.side = id; });
    makeGroup(tr("位置"), m_positions, {nullptr, nullptr, nullptr}, "position",
              [this](int id) { m_form.position = id; });
    // sync indexes the button arrays with these fields, so values from the caller are forced into
    // range first: a side of 7 becomes 3, a form of -1 becomes 0.
    m_form.form = std::clamp(m_form.form, 0, 2);
    m_form.side = std::clamp(m_form.side, 0, 3);
    m_form.position = std::clamp(m_form.position, 0, 2);
    sync();
}

std::array<QString, 3> CHukidashiDg::PositionLabels(int side)
{
    // translate with the class name as context finds the same entries tr uses in the constructor,
    // which a static function cannot call.
    auto t = [](const char *s) { return QCoreApplication::translate("CHukidashiDg", s); };
    switch (side) {
    // Side 0 (上) reads 右 中 左, side 1 (左) 上 中 下, side 3 (右) 下 中 上.
    case 0: return {t("右"), t("中"), t("左")};
    case 1: return {t("上"), t("中"), t("下")};
    case 3: return {t("下"), t("中"), t("上")};
    // Side 2 (下) and any value outside 0 to 3 fall here.
    default: return {t("左"), t("中"), t("右")};
    }
}

void CHukidashiDg::sync()
{
    m_forms[size_t(m_form.form)]->setChecked(true);
    m_sides[size_t(m_form.side)]->setChecked(true);
    m_positions[size_t(m_form.position)]->setChecked(true);
    const auto labels = PositionLabels(m_form.side);
    for (int i = 0; i < 3; ++i)
        m_positions[size_t(i)]->setText(labels[size_t(i)]);
}
