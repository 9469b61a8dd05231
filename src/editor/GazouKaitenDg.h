#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class UiPrompter;

// "画像の回転": the angle of a free image turn, in degrees from -90 to 90
// with at most one decimal. "更新" shows the picture turned by the typed
// angle; OK takes the angle only when it is 0 or the one shown.
class GazouKaitenDg : public QDialog
{
    Q_OBJECT
public:
    GazouKaitenDg(const QImage &picture, UiPrompter &prompter, QWidget *parent = nullptr);

    // The angle taken by OK.
    double Angle() const { return m_previewed; }
    QLineEdit *AngleEdit() const { return m_edit; }
    QPushButton *UpdateButton() const { return m_update; }
    // The preview shown now (for tests).
    QImage Preview() const { return m_preview; }

    // An angle as typed: a number from -90 to 90 with at most one decimal.
    static bool ParseAngle(const QString &text, double &degrees);

    void OnUpdate();
    void accept() override;

private:
    void ShowPreview(double degrees);

    UiPrompter &m_prompter;
    QImage m_small; // the picture at preview size
    QImage m_preview;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_update = nullptr;
    QLabel *m_view = nullptr;
    double m_previewed = 0;
    bool m_hasPreview = false;
};
