#pragma once

#include "editor/dialogs/OptionsPage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// "全般": keyboard move steps, the size of inserted images, the format
// file, image export, the line width, dash and end-point tables, and the
// maintenance commands.
class CPro1Dlg : public COptionsPage
{
    Q_OBJECT
public:
    CPro1Dlg(OptionsContext &context, QWidget *parent = nullptr);
    void Apply() override;

    // "全設定初期化": after the question, this page's plot settings take their
    // first-run values and the page's options their defaults; the options
    // are written by OK.
    void OnResetAll();
    void OnBrowseFormat();
    // The table dialogs, modal, on the sheet's copy.
    void OnLinePitch();
    void OnLineWidths();
    void OnEndPoints();
    // Maintenance, done at once.
    void OnSettingsFolder();
    void OnCleanTempImages();
    void OnMakeMigrationFolder();
    void OnMigrateParts();

signals:
    // The reset was chosen: the behaviour page shows the defaults of the keys
    // it shares with this page's reset.
    void resetChosen();

private:
    void ShowPlotValues();
    void ShowOptions();
    void UpdateEnabled();

    QSpinBox *m_moveX;
    QSpinBox *m_moveY;
    QButtonGroup *m_imageChoice;
    QSpinBox *m_imageW;
    QSpinBox *m_imageH;
    QCheckBox *m_useFormat;
    QLineEdit *m_formatPath;
    QLineEdit *m_jpeg;
    QCheckBox *m_double;
    QCheckBox *m_transparentGif;
    QCheckBox *m_sizeOn;
    QLineEdit *m_sizeW;
    QLineEdit *m_sizeH;
    QCheckBox *m_asShown;
    QCheckBox *m_justSize;
    QSpinBox *m_edgeFactor;
    bool m_endPointsEdited = false;
    bool m_resetChosen = false;
};
