#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

// "部品の角度": the angle of the selected part in degrees, previewed on the
// map while it is typed.
class CGrpKaitenDlg : public QDialog
{
    Q_OBJECT
public:
    // preview is called with the angle after every edit.
    CGrpKaitenDlg(double angle, std::function<void(double)> preview, QWidget *parent = nullptr);
    // The angle typed; below 0, above 360 or no number counts as 0.
    double Angle() const;
    void SetAngleText(const QString &text);

private:
    QLineEdit *m_angle;
    std::function<void(double)> m_preview;
};
