#pragma once

#include <QDialog>

class QSpinBox;

// "選択部品の伸縮": stretches the selected part by percentages.
class CGroupsinsyukuDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CGroupsinsyukuDlg(QWidget *parent = nullptr);
    int PercentX() const;
    int PercentY() const;
    void SetPercents(int x, int y);

private:
    QSpinBox *m_x;
    QSpinBox *m_y;
};
