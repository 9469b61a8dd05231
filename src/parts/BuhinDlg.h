#pragma once

#include "parts/PartsLibrary.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>

class CTesmorDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsStore;
class UiPrompter;

// What the palette needs from the editor around it.
struct PartsPaletteHost {
    CTesmorDoc *doc = nullptr;
    SettingsStore *store = nullptr;
    UiPrompter *prompter = nullptr;
    // Called before the drawing changes (the undo step of a placement).
    std::function<void()> pushUndoSnapshot;
    // The inserted part, now the only selected object, starts to follow the
    // cursor; and a part being placed is taken out again.
    std::function<void()> beginPlacement;
    std::function<void()> cancelPlacement;
};

class CPreviewSlot;

// The parts palette: the library's category folders as a tree, the parts
// of the chosen folder as pages of 15 previews or as a name list. In
// placement mode a click on a part inserts it and hands it to the view to
// be placed; in save mode the selected part of the drawing is saved into
// the chosen folder under a typed name.
class CBuhinDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Placement = 1, Save = 2 };

    CBuhinDlg(PartsPaletteHost host, int mode, QWidget *parent = nullptr);
    ~CBuhinDlg() override;

    int PaletteMode() const { return m_mode; }
    // Reads the folder tree of the library root and restores the remembered
    // choice. False (after the message) when the root holds no folder.
    bool FillPalette(const QString &libraryRoot);

    // What a user does in the palette.
    void ChooseFolder(int folder, int subFolder);
    void ChooseSlot(int slot);
    void ChooseListed(int index);
    void NextPage();
    void PreviousPage();
    void SetListMode(bool on);
    bool PlaceChosenPart();
    bool SaveChosen();
    void DeleteChosen();
    void AddFolder();
    void ResetOptions();
    void EditOptions();

    // Asks for a new folder's name and whether it goes inside the chosen
    // folder (CFordaAddDlg unless replaced).
    std::function<bool(const QString &parentName, QString &name, bool &inside)> AskFolderName;

    int FolderIndex() const { return m_folder; }
    int SubFolderIndex() const { return m_subFolder; }
    int PartIndex() const { return m_part; }
    int PageIndex() const { return m_page; }
    bool ListMode() const { return m_listMode; }
    const QStringList &PartNames() const { return m_parts; }
    const std::vector<PartsLibrary::Folder> &Folders() const { return m_folders; }
    QString ChosenFolderPath() const;
    QPushButton *NextPageButton() const { return m_next; }
    QPushButton *PreviousPageButton() const { return m_prev; }
    QPushButton *DeleteButton() const { return m_delete; }
    QLineEdit *NameEdit() const { return m_name; }
    QLabel *Summary() const { return m_summary; }
    QWidget *Slot(int i) const;
    QString Caption(int i) const;
    // How many part previews have been drawn so far (pages are drawn once).
    int PreviewsDrawn() const { return m_previewsDrawn; }

    // Draws the part file at path into rect, fitted and centred.
    static bool DrawPartPreview(QPainter &p, const QRect &rect, const QString &path, const CTesmorDoc *doc);

    void reject() override;

private:
    void buildControls();
    void listParts();
    void redrawPreviews();
    void updatePageButtons();
    void writeRemembered();
    void rebuildTree();
    void onTreeItem(QTreeWidgetItem *item);
    QString partPath(int index) const;
    void message(const char *text);

    PartsPaletteHost m_host;
    int m_mode;
    QString m_root;
    std::vector<PartsLibrary::Folder> m_folders;
    QStringList m_parts;
    int m_folder = -1, m_subFolder = 0, m_part = -1, m_page = -1;
    bool m_listMode = false;

    // The previews of the shown page and what they show.
    std::array<QImage, PartsLibrary::PartsPerPage> m_pageImages;
    QString m_pageKey;
    int m_previewsDrawn = 0;

    QTreeWidget *m_tree = nullptr;
    std::array<CPreviewSlot *, PartsLibrary::PartsPerPage> m_slots{};
    std::array<QLabel *, PartsLibrary::PartsPerPage> m_captions{};
    QWidget *m_grid = nullptr;
    QPushButton *m_prev = nullptr, *m_next = nullptr;
    QCheckBox *m_listCheck = nullptr, *m_continuous = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_large = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_change = nullptr, *m_reset = nullptr, *m_save = nullptr, *m_delete = nullptr,
                *m_addFolder = nullptr, *m_close = nullptr;
};
