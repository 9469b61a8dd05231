#pragma once

#include <QDialog>

class QSlider;
class QSpinBox;

// "不透明度の変更": the fill opacity of the selected shapes, in percent.
class CAlphaChangeDg : public QDialog
{
    Q_OBJECT
public:
    explicit CAlphaChangeDg(int percent, QWidget *parent = nullptr);
    int Percent() const;

private:
    QSpinBox *m_value;
    QSlider *m_slider;
};
