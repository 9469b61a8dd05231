/*
 * A dialog that browses a library of part files kept as category folders with optional subfolders,
 * showing the parts either as a page grid of PartsPerPage preview slots with captions or as a list
 * with one large preview. In Placement mode, choosing a part inserts it into the host document,
 * selects it, applies the placement options held in the settings store and starts placement
 * through the host's callbacks. In Save mode it writes the document's selection to a named part
 * file, deletes part files or adds folders. FillPalette must run before use: it restores the
 * remembered folder, subfolder and page from the store and builds the tree. After that, m_folder,
 * m_subFolder, m_page and m_part drive ChosenFolderPath, partPath and redrawPreviews, and
 * writeRemembered stores the position back on placing, saving and closing.
 */
#include "parts/BuhinDlg.h"

#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "parts/BuhinItiSetDlg.h"
#include "parts/FordaAddDlg.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/DrawAll.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace SettingsKeys::Utility;
using PartsLibrary::PartsPerPage;

// One preview place of the page: the picture of a part, framed in red
// while it is the chosen part.
class CPreviewSlot : public QWidget
{
public:
    // The index is handed back through clicked, so the dialog knows which place of the page was
    // pressed.
    CPreviewSlot(int index, QWidget *parent) : QWidget(parent), m_index(index) {}
    std::function<void(int)> clicked;
    // Drawn unscaled at the top left; redrawPreviews renders it at the slot's own size.
    QImage image;
    bool chosen = false;

protected:
    // The frame is drawn after the picture so it stays visible over the part.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        if (!image.isNull())
            p.drawImage(0, 0, image);
        if (chosen) {
            p.setPen(QPen(Qt::red, 2));
            p.setBrush(Qt::NoBrush);
            // The two-pixel pen is centred on the rectangle's edge, so insetting by one pixel
            // keeps the whole frame inside the widget.
            p.drawRect(rect().adjusted(1, 1, -1, -1));
        } else {
            p.setPen(palette().color(QPalette::Mid));
            // QRect's right and bottom are inclusive, so shrinking by one puts the one-pixel
            // outline on the last column and row instead of past them.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left click with a callback set chooses the slot.
        if (event->button() == Qt::LeftButton && clicked)
            clicked(m_index);
    }

private:
    int m_index;
};

// Any mode other than Save is taken as Placement.
CBuhinDlg::CBuhinDlg(PartsPaletteHost host, int mode, QWidget *parent)
    : QDialog(parent), m_host(std::move(host)), m_mode(mode == Save ? Save : Placement)
{
    // The default folder prompt used by AddFolder; on cancel it returns false and leaves name and
    // inside untouched.
    AskFolderName = [this](const QString &parentName, QString &name, bool &inside) {
        CFordaAddDlg dlg(parentName, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        name = dlg.FolderName();
        inside = dlg.Inside();
        return true;
    };
    // The widgets must exist before FillPalette, which reads and changes all of them.
    buildControls();
}

CBuhinDlg::~CBuhinDlg() = default;

void CBuhinDlg::buildControls()
{
    setWindowTitle(m_mode == Placement ? tr("部品の配置") : tr("部品の保存"));
    const int side = 64;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    m_grid = new QWidget(this);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Three columns, each slot with its caption on the row below: slot 4 goes to row 2, column 1,
    // and its caption to row 3.
    for (int i = 0; i < PartsPerPage; ++i) {
        auto *slot = new CPreviewSlot(i, m_grid);
        slot->setFixedSize(side, side);
        slot->clicked = [this](int index) { ChooseSlot(index); };
        auto *caption = new QLabel(m_grid);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setFixedWidth(side);
        QFont small = caption->font();
        // Captions are 80% of the normal size but never below 6 points, so 9 points gives 7.2 and
        // 7 points gives 6.
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
        caption->setFont(small);
        m_slots[size_t(i)] = slot;
        m_captions[size_t(i)] = caption;
        grid->addWidget(slot, (i / 3) * 2, i % 3);
        grid->addWidget(caption, (i / 3) * 2 + 1, i % 3);
    }
    layout->addWidget(m_grid);

    m_list = new QListWidget(this);
    m_list->setMinimumHeight(120);
    // Skipping row == m_part keeps selecting the current row from placing the same part again.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_part)
            ChooseListed(row);
    });
    layout->addWidget(m_list);
    m_large = new QLabel(this);
    // Three slots wide plus spacing, which is 196 pixels when side is 64.
    m_large->setFixedSize(3 * side + 4, 3 * side + 4);
    layout->addWidget(m_large);

    auto *pages = new QHBoxLayout;
    m_prev = new QPushButton(tr("<< 前ページ"), this);
    m_next = new QPushButton(tr("次ページ >>"), this);
    connect(m_prev, &QPushButton::clicked, this, &CBuhinDlg::PreviousPage);
    connect(m_next, &QPushButton::clicked, this, &CBuhinDlg::NextPage);
    pages->addWidget(m_prev);
    pages->addWidget(m_next);
    layout->addLayout(pages);

    m_listCheck = new QCheckBox(tr("一覧"), this);
    connect(m_listCheck, &QCheckBox::toggled, this, &CBuhinDlg::SetListMode);
    layout->addWidget(m_listCheck);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumHeight(side + side / 2);
    // Choosing a tree item reloads the parts through onTreeItem and ChooseFolder.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { onTreeItem(item); });
    layout->addWidget(m_tree, 1);

    m_name = new QLineEdit(this);
    layout->addWidget(m_name);

    m_continuous = new QCheckBox(tr("連続配置"), this);
    // The setting is written as soon as the box changes; FillPalette blocks this signal while
    // loading it, so loading writes nothing.
    connect(m_continuous, &QCheckBox::toggled, this,
            [this](bool on) { m_host.store->Write(buhin_renzoku, on ? 1 : 0); });
    layout->addWidget(m_continuous);

    m_summary = new QLabel(this);
    m_summary->setMinimumHeight(3 * fontMetrics().height());
    layout->addWidget(m_summary);

    auto *options = new QHBoxLayout;
    m_change = new QPushButton(tr("変更..."), this);
    m_reset = new QPushButton(tr("ﾘｾｯﾄ"), this);
    connect(m_change, &QPushButton::clicked, this, &CBuhinDlg::EditOptions);
    connect(m_reset, &QPushButton::clicked, this, &CBuhinDlg::ResetOptions);
    options->addWidget(m_change);
    options->addWidget(m_reset);
    layout->addLayout(options);

    auto *saving = new QHBoxLayout;
    m_save = new QPushButton(tr("保存"), this);
    m_delete = new QPushButton(tr("削除..."), this);
    m_addFolder = new QPushButton(tr("ﾌｫﾙﾀﾞ追加..."), this);
    connect(m_save, &QPushButton::clicked, this, &CBuhinDlg::SaveChosen);
    connect(m_delete, &QPushButton::clicked, this, &CBuhinDlg::DeleteChosen);
    connect(m_addFolder, &QPushButton::clicked, this, &CBuhinDlg::AddFolder);
    saving->addWidget(m_save);
    saving->addWidget(m_delete);
    saving->addWidget(m_addFolder);
    layout->addLayout(saving);

    m_close = new QPushButton(m_mode == Save ? tr("キャンセル") : tr("閉じる"), this);
    // reject is overridden so that closing also remembers the position and cancels placement.
    connect(m_close, &QPushButton::clicked, this, &CBuhinDlg::reject);
    layout->addWidget(m_close);
    // Without this, Enter would press a paging button; in Save mode Save is the default button
    // instead.
    m_prev->setAutoDefault(false);
    m_next->setAutoDefault(false);
    m_save->setDefault(m_mode == Save);
}

// Out-of-range indexes give nullptr here and an empty string in Caption.
QWidget *CBuhinDlg::Slot(int i) const
{
    return i >= 0 && i < PartsPerPage ? m_slots[size_t(i)] : nullptr;
}

QString CBuhinDlg::Caption(int i) const
{
    return i >= 0 && i < PartsPerPage ? m_captions[size_t(i)]->text() : QString();
}

void CBuhinDlg::message(const char *text)
{
    // Without a prompter the message is dropped.
    if (m_host.prompter)
        m_host.prompter->Message(tr(text));
}

bool CBuhinDlg::FillPalette(const QString &libraryRoot)
{
    m_root = libraryRoot;
    const bool placing = m_mode == Placement;
    // List mode exists only for placement and starts from the stored setting.
    m_listMode = placing && m_host.store->Read(buhin_itiran) != 0;
    {
        // Blocked so that restoring the box does not run SetListMode and write the setting back.
        const QSignalBlocker block(m_listCheck);
        m_listCheck->setChecked(m_listMode);
    }
    {
        const QSignalBlocker block(m_continuous);
        m_continuous->setChecked(m_host.store->Read(buhin_renzoku) != 0);
    }
    m_name->setReadOnly(placing);
    m_save->setVisible(!placing);
    m_delete->setVisible(!placing);
    m_addFolder->setVisible(!placing);
    m_listCheck->setVisible(placing);
    m_change->setEnabled(placing);
    m_reset->setEnabled(placing);
    m_continuous->setEnabled(placing);
    m_summary->setEnabled(placing);
    // Deleting needs a chosen part, which no part is yet.
    m_delete->setEnabled(false);
    m_summary->setText(placing ? PartsLibrary::PlacementSummary(PartsLibrary::PlacementOptions::Read(*m_host.store))
                               : QString());
    SetListMode(m_listMode);

    m_folders = PartsLibrary::ListCategoryFolders(m_root);
    // Without category folders the library is unusable, so the dialog hides and reports failure.
    if (m_folders.empty()) {
        message("部品の保管場所が不正です");
        hide();
        return false;
    }
    // The stored folder index is checked against the number of folders found; a negative result
    // means no folder is chosen.
    m_folder = PartsLibrary::RememberedFolder(m_host.store->Read(buhin_selectidx), int(m_folders.size()));
    m_subFolder = 0;
    m_part = -1;
    // listParts sets the page to 0 only when the folder exists, so -1 here marks that no parts
    // were listed.
    m_page = -1;
    m_parts.clear();
    m_pageKey.clear();
    // Placement starts with an empty selection in the document.
    if (placing && m_host.doc)
        m_host.doc->Selection().Clear();
    if (m_folder >= 0) {
        m_subFolder = PartsLibrary::RememberedSubFolder(m_host.store->Read(buhin_selectidx_s),
                                                        int(m_folders[size_t(m_folder)].subFolders.size()));
        listParts();
        m_name->clear();
        // The stored page is restored only when the part list was read, and is checked against the
        // part count.
        if (m_page >= 0)
            m_page = PartsLibrary::RememberedPage(m_host.store->Read(buhin_nowpage), int(m_parts.size()));
    }
    rebuildTree();
    updatePageButtons();
    redrawPreviews();
    return true;
}

void CBuhinDlg::rebuildTree()
{
    // Blocked so that rebuilding, including setCurrentItem, does not call ChooseFolder and reload
    // the parts.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    QTreeWidgetItem *current = nullptr;
    for (size_t f = 0; f < m_folders.size(); ++f) {
        auto *item = new QTreeWidgetItem(m_tree, QStringList(m_folders[f].name));
        // Each item holds its folder index and a 1-based subfolder number, with 0 meaning the
        // folder itself: folder 2's first subfolder holds (2, 1).
        item->setData(0, Qt::UserRole, int(f));
        item->setData(0, Qt::UserRole + 1, 0);
        if (int(f) == m_folder && m_subFolder == 0)
            current = item;
        for (int s = 0; s < m_folders[f].subFolders.size(); ++s) {
            auto *sub = new QTreeWidgetItem(item, QStringList(m_folders[f].subFolders[s]));
            sub->setData(0, Qt::UserRole, int(f));
            sub->setData(0, Qt::UserRole + 1, s + 1);
            if (int(f) == m_folder && m_subFolder == s + 1)
                current = sub;
        }
        // Only the chosen folder is opened, so its subfolders are visible.
        if (int(f) == m_folder)
            item->setExpanded(true);
    }
    if (current)
        m_tree->setCurrentItem(current);
}

void CBuhinDlg::onTreeItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    ChooseFolder(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
}

QString CBuhinDlg::ChosenFolderPath() const
{
    // Empty when no folder is chosen; listParts then clears the remembered folder.
    if (m_folder < 0 || m_folder >= int(m_folders.size()))
        return QString();
    const PartsLibrary::Folder &f = m_folders[size_t(m_folder)];
    QString path = QDir(m_root).filePath(f.name);
    // m_subFolder is 1-based, hence the minus one.
    if (m_subFolder > 0 && m_subFolder <= f.subFolders.size())
        path = QDir(path).filePath(f.subFolders[m_subFolder - 1]);
    return path;
}

QString CBuhinDlg::partPath(int index) const
{
    if (index < 0 || index >= m_parts.size())
        return QString();
    // Part names are kept without the .vgp extension, which is added back here.
    return QDir(ChosenFolderPath()).filePath(m_parts[index] + QStringLiteral(".vgp"));
}

void CBuhinDlg::listParts()
{
    m_parts.clear();
    // Clearing the key makes the next redrawPreviews draw the page again.
    m_pageKey.clear();
    const QString folder = ChosenFolderPath();
    // A missing folder makes the store forget the remembered folder and subfolder, so the next
    // FillPalette does not choose it again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        m_host.store->Write(buhin_selectidx, -1);
        m_host.store->Write(buhin_selectidx_s, 0);
        return;
    }
    m_parts = PartsLibrary::ListPartNames(folder);
    m_page = 0;
}

void CBuhinDlg::ChooseFolder(int folder, int subFolder)
{
    if (folder < 0 || folder >= int(m_folders.size()))
        return;
    m_folder = folder;
    // Clamped to the folder's subfolders: 5 with three subfolders gives 3.
    m_subFolder = std::clamp(subFolder, 0, int(m_folders[size_t(folder)].subFolders.size()));
    m_part = -1;
    m_name->clear();
    m_delete->setEnabled(false);
    listParts();
    updatePageButtons();
    redrawPreviews();
}

void CBuhinDlg::updatePageButtons()
{
    m_prev->setEnabled(m_page > 0);
    // A page of -1 disables both buttons.
    m_next->setEnabled(m_page >= 0 && PartsLibrary::HasNextPage(int(m_parts.size()), m_page));
}

void CBuhinDlg::NextPage()
{
    // A disabled button can still be reached by a direct call, so the bounds are checked through
    // its state.
    if (!m_next->isEnabled())
        return;
    ++m_page;
    updatePageButtons();
    redrawPreviews();
}

void CBuhinDlg::PreviousPage()
{
    if (!m_prev->isEnabled())
        return;
    --m_page;
    updatePageButtons();
    redrawPreviews();
}

void CBuhinDlg::SetListMode(bool on)
{
    // Save mode always turns list mode off, whatever is asked.
    m_listMode = m_mode == Placement && on;
    // The box is synced without its signal, to avoid calling this method again.
    if (m_listCheck->isChecked() != m_listMode) {
        const QSignalBlocker block(m_listCheck);
        m_listCheck->setChecked(m_listMode);
    }
    if (m_mode == Placement && m_host.store)
        m_host.store->Write(buhin_itiran, m_listMode ? 1 : 0);
    m_grid->setVisible(!m_listMode);
    m_prev->setVisible(!m_listMode);
    m_next->setVisible(!m_listMode);
    m_list->setVisible(m_listMode);
    m_large->setVisible(m_listMode);
    redrawPreviews();
}

// Draws the first group of the part file, centred and scaled to fit the rectangle; returns false
// without drawing when the file cannot be read or has no groups.
bool CBuhinDlg::DrawPartPreview(QPainter &p, const QRect &rect, const QString &path, const CTesmorDoc *doc)
{
    CVokUnit part;
    if (!ReadPartFile(path, part) || part.groups.empty())
        return false;
    const CVokGroup &g = part.groups[0];
    const double w = g.MGrpmaxX - g.MGrpminX, h = g.MGrpmaxY - g.MGrpminY;
    const double v = std::max(std::abs(w), std::abs(h));
    const int s = std::min(rect.width(), rect.height());
    // The larger side of the part's box takes 1 / 1.3 of the slot.
    const double u = v > 0 && s > 0 ? s / (v * 1.3) : 1.0;
    DrawContext ctx;
    ctx.unitsX = ctx.unitsY = u;
    ctx.pixelsPerMm = 10.0 * u; // parts are kept at scale 10
    // Centres the part's box in the rectangle: for a 64-pixel slot at x 0, minX 20, width 100 and
    // u about 0.492, this gives (64 - 49.2) / 2 - 9.8, about -2.5, truncated to -2.
    ctx.centreX = rect.x() + int((rect.width() - w * u) / 2 - g.MGrpminX * u);
    ctx.centreY = rect.y() + int((rect.height() - h * u) / 2 - g.MGrpminY * u);
    CPlotInfo plot;
    if (doc) {
        // Only the document's colour choices are copied; the scale is fixed below.
        plot.PlotSirokuro = doc->PlotInfo().PlotSirokuro;
        plot.PlotGradation = doc->PlotInfo().PlotGradation;
    }
    plot.PlotScale = 10;
    RenderConfig cfg;
    cfg.mode = OutputMode::Screen;
    // save and restore keep the clip and antialiasing from leaking into the caller's painter.
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    DrawUnitWithoutLayers(p, ctx, part, plot, nullptr, cfg);
    p.restore();
    return true;
}

void CBuhinDlg::redrawPreviews()
{
    if (!m_listMode) {
        // The key joins folder path and page, so previews are redrawn only when either changes;
        // with no page it is empty.
        const QString key = m_page < 0 ? QString() : ChosenFolderPath() + QStringLiteral("|%1").arg(m_page);
        if (key != m_pageKey) {
            // A new page: its previews are drawn once and kept.
            m_pageKey = key;
            for (int i = 0; i < PartsPerPage; ++i) {
                QImage &img = m_pageImages[size_t(i)];
                const QSize size = m_slots[size_t(i)]->size();
                img = QImage(size, QImage::Format_ARGB32_Premultiplied);
                img.fill(palette().color(QPalette::Base));
                const int index = m_page * PartsPerPage + i;
                QString caption;
                // Places past the last part stay blank with an empty caption.
                if (m_page >= 0 && index < m_parts.size()) {
                    QPainter p(&img);
                    DrawPartPreview(p, QRect(QPoint(0, 0), size), partPath(index), m_host.doc);
                    // Counts each preview rendered from a file.
                    ++m_previewsDrawn;
                    caption = m_parts[index];
                }
                m_captions[size_t(i)]->setText(caption);
            }
        }
        // The chosen frame can change without the page changing, so slot state is refreshed on
        // every call.
        for (int i = 0; i < PartsPerPage; ++i) {
            CPreviewSlot *slot = m_slots[size_t(i)];
            slot->image = m_pageImages[size_t(i)];
            slot->chosen = m_page >= 0 && m_part >= 0 && m_page * PartsPerPage + i == m_part;
            slot->update();
        }
        return;
    }
    {
        // Blocked so that refilling the list does not fire currentRowChanged and choose a part.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(m_parts);
        if (m_part >= 0 && m_part < m_parts.size())
            m_list->setCurrentRow(m_part);
    }
    // The large preview is rendered again on every call, without a cache.
    QImage large(m_large->size(), QImage::Format_ARGB32_Premultiplied);
    large.fill(palette().color(QPalette::Base));
    if (m_part >= 0 && m_part < m_parts.size()) {
        QPainter p(&large);
        DrawPartPreview(p, large.rect(), partPath(m_part), m_host.doc);
        ++m_previewsDrawn;
    }
    m_large->setPixmap(QPixmap::fromImage(large));
}

void CBuhinDlg::ChooseSlot(int slot)
{
    if (m_folder < 0 || m_page < 0 || slot < 0 || slot >= PartsPerPage)
        return;
    // Turns the slot into an index over all parts of the folder, page times PartsPerPage plus
    // slot.
    m_part = m_page * PartsPerPage + slot;
    // An empty slot can still be chosen: the name is cleared and nothing is placed.
    const bool listed = m_part < m_parts.size();
    m_name->setText(listed ? m_parts[m_part] : QString());
    if (m_mode == Save)
        m_delete->setEnabled(listed);
    redrawPreviews();
    if (m_mode == Placement && listed) {
        // A running placement is cancelled before the new part is inserted.
        if (m_host.cancelPlacement)
            m_host.cancelPlacement();
        PlaceChosenPart();
    }
}

void CBuhinDlg::ChooseListed(int index)
{
    if (index < 0 || index >= m_parts.size())
        return;
    m_part = index;
    // The page follows the list row, so switching back to the grid shows the chosen part's page.
    m_page = index / PartsPerPage;
    m_name->setText(m_parts[index]);
    updatePageButtons();
    redrawPreviews();
    if (m_mode == Placement && m_folder >= 0) {
        if (m_host.cancelPlacement)
            m_host.cancelPlacement();
        PlaceChosenPart();
    }
}

void CBuhinDlg::writeRemembered()
{
    m_host.store->Write(buhin_selectidx, m_folder);
    m_host.store->Write(buhin_selectidx_s, m_subFolder);
    m_host.store->Write(buhin_nowpage, m_page);
}

// Needs the host document; the select tool (ToolMode 0), a folder and a listed part must all be in
// place, or it returns false.
bool CBuhinDlg::PlaceChosenPart()
{
    CTesmorDoc &doc = *m_host.doc;
    if (doc.ToolMode != 0) {
        message("選択モードにしてください");
        return false;
    }
    if (m_folder < 0) {
        message("フォルダを選択して下さい");
        return false;
    }
    if (m_part < 0 || m_part >= m_parts.size())
        return false;
    // The position is remembered even when the file turns out to be unreadable.
    writeRemembered();
    // A file without a part starts nothing: the user's selection must not
    // be taken for the part and follow the cursor.
    CVokUnit part;
    if (!ReadPartFile(partPath(m_part), part))
        return false;
    // The undo snapshot is taken only once the file has been read, just before the document
    // changes.
    if (m_host.pushUndoSnapshot)
        m_host.pushUndoSnapshot();
    const int id = InsertPart(doc.Unit(), part, doc.PlotInfo());
    if (id < 0)
        return false;
    CVokSelection &sel = doc.Selection();
    // The new part alone is selected, so the options and placement act on it.
    sel.Clear();
    sel.Add(sel.GrpIds, id);
    PartsLibrary::ApplyPlacementOptions(doc.Unit(), id, PartsLibrary::PlacementOptions::Read(*m_host.store));
    doc.SetModified(true);
    if (m_host.beginPlacement)
        m_host.beginPlacement();
    return true;
}

bool CBuhinDlg::SaveChosen()
{
    CTesmorDoc &doc = *m_host.doc;
    PartSaveRequest request;
    request.selectMode = doc.ToolMode == 0;
    if (m_folder >= 0 && m_folder < int(m_folders.size())) {
        const PartsLibrary::Folder &f = m_folders[size_t(m_folder)];
        request.folder = QDir(m_root).filePath(f.name);
        if (m_subFolder > 0 && m_subFolder <= f.subFolders.size())
            request.subFolder = f.subFolders[m_subFolder - 1];
    }
    request.name = m_name->text();
    // CheckPartSave talks to the user and returns an empty path to refuse or cancel the save.
    const QString path = CheckPartSave(request, *m_host.prompter);
    if (path.isEmpty())
        return false;
    QString error;
    if (!WritePartFile(path, doc.Unit(), &doc.Selection(), &error)) {
        m_host.prompter->Message(error, UiPrompter::Icon::Error);
        return false;
    }
    // The position is remembered only after the file was written.
    writeRemembered();
    accept();
    return true;
}

void CBuhinDlg::DeleteChosen()
{
    if (m_folder < 0) {
        message("フォルダを選択して下さい");
        return;
    }
    if (m_part < 0 || m_part >= m_parts.size())
        return;
    // The file name is shown so the user confirms the exact file.
    const QString file = m_parts[m_part] + QStringLiteral(".vgp");
    if (m_host.prompter->Ask(tr("選択中の%1を削除してもよろしいですか？").arg(file), UiPrompter::Buttons::OkCancel,
                             UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    QFile::remove(partPath(m_part));
    m_part = -1;
    // The list is read again after removing the file, which also returns to page 0.
    listParts();
    m_name->clear();
    m_delete->setEnabled(false);
    updatePageButtons();
    redrawPreviews();
}

void CBuhinDlg::AddFolder()
{
    // With no chosen folder there is no parent, so the new folder can only go at the library root.
    const QString parentName = m_folder >= 0 ? m_folders[size_t(m_folder)].name : QString();
    QString name;
    bool inside = false;
    if (!AskFolderName || !AskFolderName(parentName, name, inside))
        return;
    // The new folder must stay inside the library.
    if (!IsSafePartName(name)) {
        message("フォルダ名に使えない文字が含まれています");
        return;
    }
    // Inside a parent named A, a new folder B is made as root/A/B; otherwise as root/B.
    const QString base = inside && !parentName.isEmpty() ? QDir(m_root).filePath(parentName) : m_root;
    QDir().mkpath(QDir(base).filePath(name));
    // Choice and remembered folder are cleared so that FillPalette starts with the new folder list
    // and no stale indexes.
    m_folder = -1;
    m_subFolder = 0;
    m_part = -1;
    m_page = -1;
    m_host.store->Write(buhin_selectidx, -1);
    m_host.store->Write(buhin_selectidx_s, 0);
    FillPalette(m_root);
    message("部品配置に反映するには、一旦アプリケーションを終了してから、再度起動してください。");
}

void CBuhinDlg::ResetOptions()
{
    // Writes default values to the placement keys and shows the summary read back from the store.
    m_host.store->Write(buhin_haiti_mukikakudo, QStringLiteral("0"));
    m_host.store->Write(buhin_haiti_muki, 1);
    m_host.store->Write(buhin_haiti_ookisa_bai_t, QStringLiteral("1"));
    m_host.store->Write(buhin_haiti_ookisa_bai_y, QStringLiteral("1"));
    m_host.store->Write(haiti_mauseiti, 1);
    m_summary->setText(PartsLibrary::PlacementSummary(PartsLibrary::PlacementOptions::Read(*m_host.store)));
}

void CBuhinDlg::EditOptions()
{
    CBuhinItiSetDlg dlg(*m_host.store, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_summary->setText(PartsLibrary::PlacementSummary(PartsLibrary::PlacementOptions::Read(*m_host.store)));
    // With a part chosen, it is placed again so that the new options take effect.
    if (m_mode == Placement && m_folder >= 0 && m_page >= 0 && m_part >= 0) {
        if (m_host.cancelPlacement)
            m_host.cancelPlacement();
        PlaceChosenPart();
    }
}

void CBuhinDlg::reject()
{
    // Closing also keeps the current folder, subfolder and page for the next opening.
    writeRemembered();
    if (m_mode == Placement && m_host.cancelPlacement)
        m_host.cancelPlacement();
    QDialog::reject();
}
