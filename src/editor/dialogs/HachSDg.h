#pragma once

#include "geometry/Hatch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class SettingsStore;
class HatchPreview;

// "模様の作成": the kind, spacings, angle and base point of a pattern of
// lines, with a live preview of the pattern on a rectangle filling the
// picture box at the drawing view's scale. Values in paper millimetres.
class CHachSDg : public QDialog
{
    Q_OBJECT
public:
    // pixelsPerMetre: the view's scale; metresPerMm: the map scale.
    CHachSDg(const Hatch::Settings &initial, double pixelsPerMetre, double metresPerMm, QWidget *parent = nullptr);

    const Hatch::Settings &Values() const { return m_set; }
    // The lines of the preview as they stand, in map metres.
    int PreviewLineCount() const;

    // The settings of the last pattern made, and writing them back.
    static Hatch::Settings Load(const SettingsStore &store);
    static void Save(SettingsStore &store, const Hatch::Settings &set);

private:
    void showKind();
    void fieldEdited(QLineEdit *field);
    void fieldFinished(QLineEdit *field);
    QString textOf(QLineEdit *field) const;
    void updatePreview();

    Hatch::Settings m_set;
    QComboBox *m_kind;
    QLineEdit *m_pitch;
    QLineEdit *m_distance;
    QLineEdit *m_angle;
    QLineEdit *m_baseX;
    QLineEdit *m_baseY;
    HatchPreview *m_preview;
};
