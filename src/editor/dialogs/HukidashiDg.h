#pragma once

#include "geometry/ShapeBuilders.h"

#include <QWidget>

#include <array>

class QRadioButton;

// The balloon palette: the form ("四角形", "角丸四角", "楕円"), the side the
// pointer leaves from ("上", "左", "下", "右") and its position on that side,
// whose three labels follow the side. It edits the form it is given.
class CHukidashiDg : public QWidget
{
    Q_OBJECT
public:
    CHukidashiDg(Shapes::BalloonForm &form, QWidget *parent = nullptr);

    QRadioButton *FormRadio(int i) const { return m_forms[size_t(i)]; }
    QRadioButton *SideRadio(int i) const { return m_sides[size_t(i)]; }
    QRadioButton *PositionRadio(int i) const { return m_positions[size_t(i)]; }

    // The labels of the three position buttons for a side.
    static std::array<QString, 3> PositionLabels(int side);

signals:
    void changed();

private:
    void sync();

    Shapes::BalloonForm &m_form;
    std::array<QRadioButton *, 3> m_forms{};
    std::array<QRadioButton *, 4> m_sides{};
    std::array<QRadioButton *, 3> m_positions{};
};
