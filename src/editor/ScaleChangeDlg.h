#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

// "縮尺の変更": shows the current scale and asks for a new one, and whether
// texts are rescaled with it.
class CScaleChangeDlg : public QDialog
{
    Q_OBJECT
public:
    CScaleChangeDlg(int currentScale, bool scaleTexts, QWidget *parent = nullptr);

    // What was typed or chosen in "変更後の縮尺".
    QString ScaleText() const;
    bool ScaleTexts() const;

private:
    QComboBox *m_scale = nullptr;
    QCheckBox *m_texts = nullptr;
};
