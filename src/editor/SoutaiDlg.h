#pragma once

#include "model/DbPoint.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// "相対位置(単位mm)": a clicked point moved by typed offsets. The point is
// shown with y up; the result is (x + right, y − up) in drawing coordinates.
class CSoutaiDlg : public QDialog
{
    Q_OBJECT
public:
    CSoutaiDlg(const CDbPoint &clicked, QWidget *parent = nullptr);

    // The moved point (drawing coordinates, y down).
    CDbPoint Result() const;
    void SetOffsets(double right, double up);

private:
    void UpdateResult();

    CDbPoint m_clicked;
    QLineEdit *m_right = nullptr;
    QLineEdit *m_up = nullptr;
    QLabel *m_result = nullptr;
};
