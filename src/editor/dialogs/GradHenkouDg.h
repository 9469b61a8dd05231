#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

// "選択物のグラデーション変更": the gradient direction of the selected
// shapes, and for one selected part whether its members share one gradient
// over the part's bounds.
class CGradHenkouDg : public QDialog
{
    Q_OBJECT
public:
    CGradHenkouDg(bool offerByPart, QWidget *parent = nullptr);
    // Degrees: 0, 45, ... 315 in the list's order.
    int Angle() const;
    bool ByPart() const;
    // The list's entries and their angles.
    static QStringList DirectionNames();

private:
    QComboBox *m_direction;
    QCheckBox *m_byPart;
};
