/*
 * Builds the right-hand panel. A group box holds a fixed-size preview label and a tool button
 * bound to the shared PropertyButton action. A stretch below the group keeps it at the top and
 * leaves the space under it free for palettes. SetPreview keeps the image and shows it, and
 * GroupBottom gives the palettes their top edge.
 */
#include "editor/PropertyPanel.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The preview box in logical pixels.
constexpr int kPreviewWidth = 168;
constexpr int kPreviewHeight = 72;
} // namespace

CPropertyPanel::CPropertyPanel(CEditorCommands &commands, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PropertyPanelContents"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_group = new QGroupBox(tr("プロパティ"), this);
    m_group->setObjectName(QStringLiteral("propertyGroup"));
    auto *g = new QVBoxLayout(m_group);
    g->setContentsMargins(4, 4, 4, 4);
    m_preview = new QLabel(m_group);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_preview->setFrameShape(QFrame::StyledPanel);
    g->addWidget(m_preview, 0, Qt::AlignHCenter);
    m_button = new QToolButton(m_group);
    m_button->setObjectName(QStringLiteral("propertyButton"));
    // The button shows the shared command action, so SetPropertyCaption changes that action's
    // text, and every widget showing the action shows the new text.
    m_button->setDefaultAction(commands.Action(CommandId::PropertyButton));
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g->addWidget(m_button);
    layout->addWidget(m_group);
    // The stretch takes the spare height, so the group stays at the top instead of spreading out.
    layout->addStretch(1);
}

QSize CPropertyPanel::PreviewSize() const
{
    // The label has a fixed size, so this is the logical 168 by 72 box.
    return m_preview->size();
}

void CPropertyPanel::SetPreview(const QImage &image)
{
    m_image = image;
    QPixmap pixmap = QPixmap::fromImage(image);
    // The image's device pixel ratio is copied, so an image painted in device pixels shows at the
    // box's logical size.
    pixmap.setDevicePixelRatio(image.devicePixelRatio());
    m_preview->setPixmap(pixmap);
}

void CPropertyPanel::SetPropertyCaption(const QString &caption)
{
    m_button->defaultAction()->setText(caption);
}

int CPropertyPanel::GroupBottom() const
{
    // The geometry bottom is inclusive; a group at y 4 with height 110 ends at 113, so palettes
    // start at 114.
    return m_group->geometry().bottom() + 1;
}
