#pragma once

#include <QDialog>

class QLineEdit;

// "移動距離": moves the selection by metres to the right and upwards.
class CObjMoveDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CObjMoveDlg(QWidget *parent = nullptr);
    // The distances typed, in metres (0 for text that is no number).
    double Right() const;
    double Up() const;
    void SetDistances(double right, double up);

private:
    QLineEdit *m_right;
    QLineEdit *m_up;
};
