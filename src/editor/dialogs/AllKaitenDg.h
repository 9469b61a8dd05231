#pragma once

#include <QDialog>

class QLineEdit;

// "囲った内容の回転角度": the counterclockwise angle, in whole degrees, by
// which the contents of a region are turned. OK is taken only for a whole
// number from -359 to 359.
class CAllKaitenDg : public QDialog
{
    Q_OBJECT
public:
    explicit CAllKaitenDg(QWidget *parent = nullptr);
    // The angle from 0 to 359 (a negative one typed counts plus 360).
    int Angle() const { return m_angle; }
    void SetText(const QString &text);
    void accept() override;

private:
    QLineEdit *m_edit;
    int m_angle = 0;
};
