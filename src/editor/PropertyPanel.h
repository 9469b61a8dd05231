#pragma once

#include <QImage>
#include <QWidget>

class CEditorCommands;
class QGroupBox;
class QLabel;
class QToolButton;

// The property panel on the right of the view: the group "プロパティ" with
// the style preview (box 1955) and the property button (1016); the tool
// palettes open in the space below the group or over it.
class CPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    CPropertyPanel(CEditorCommands &commands, QWidget *parent = nullptr);

    // The size of the preview bitmap.
    QSize PreviewSize() const;
    void SetPreview(const QImage &image);
    QImage Preview() const { return m_image; }
    // The caption of the property button: "編集" or empty.
    void SetPropertyCaption(const QString &caption);
    QToolButton *PropertyButton() const { return m_button; }
    // The bottom of the "プロパティ" group in this panel's coordinates.
    int GroupBottom() const;

private:
    QGroupBox *m_group = nullptr;
    QLabel *m_preview = nullptr;
    QToolButton *m_button = nullptr;
    QImage m_image;
};
