/*
 * Builds one QAction for each entry of the command table and keeps the handlers beside them, both
 * in hashes keyed by command id. Text, shortcut, tips and icon all come from the translated table
 * text, and every action starts disabled. SetHandler and SetStateSource each call Refresh, which
 * takes the EditorState from the source (or reuses the last one), and Apply then sets the enabled
 * and checked marks. Run refreshes first so the allowed check sees the current state, calls the
 * handler, emits commandRun and refreshes again. PlainMenuText strips keyboard markers from the
 * texts used as tips and status text.
 */
#include "editor/EditorCommands.h"

#include "editor/CommandIds.h"
#include "editor/CommandTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace
{

// Keys beyond the one a menu text names.
struct ExtraKeys {
    int id;
    const char *keys[2];
};
// setShortcuts replaces the shortcut taken from the menu text, so each entry lists every key its
// command answers to, for example Ctrl+Z and Alt+Backspace for Undo; a nullptr slot is skipped.
const ExtraKeys kExtraKeys[] = {
    {CommandId::FileNew, {"Ctrl+N", nullptr}},    {CommandId::FileOpen, {"Ctrl+O", nullptr}},
    {CommandId::FileSave, {"Ctrl+S", nullptr}},   {CommandId::Undo, {"Ctrl+Z", "Alt+Backspace"}},
    {CommandId::Copy, {"Ctrl+C", "Ctrl+Insert"}},
};

// A command's picture whose unavailable look is plainly faint: grey at a
// third of its cover. (The style's own disabled look keeps the grey pictures
// of the tool bars almost as dark as available ones, so that buttons of
// unavailable commands looked available while their menu entries were grey.)
class FaintWhenDisabled : public QIconEngine
{
public:
    explicit FaintWhenDisabled(const QString &path) : m_base(path) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (mode != QIcon::Disabled)
            return m_base.pixmap(size, scale, mode, state);
        // The disabled picture starts from the Normal pixmap, so the style's own disabled
        // treatment is not applied under it, and ARGB32 lets each scan line be read as QRgb
        // values.
        QImage img = m_base.pixmap(size, scale, QIcon::Normal, state).toImage().convertToFormat(
            QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int grey = qGray(row[x]);
                // qGray gives the weighted brightness, and the alpha drops to a third: an opaque
                // pixel (alpha 255) becomes grey at 85, and a transparent one stays at 0.
                row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) / 3);
            }
        }
        return QPixmap::fromImage(img);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The target's pixel ratio makes the pixmap sharp on high-density screens; a painter
        // without a device draws at ratio 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The faint picture has the base picture's dimensions, so the size is taken from the base
        // icon.
        return m_base.actualSize(size, mode, state);
    }

    QIconEngine *clone() const override { return new FaintWhenDisabled(*this); }

private:
    QIcon m_base;
};

} // namespace

// Example: "開く(&O)..." gives "開く...", "Save && Quit" gives "Save & Quit", "&File" gives "File",
// and "Help (&H)" gives "Help" once the trailing space is trimmed.
QString PlainMenuText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // U+FF08 and U+FF09 are the full-width parentheses of Japanese texts, so "（&Z）" is removed
        // as well as "(&Z)".
        const bool open = c == QLatin1Char('(') || c == QChar(0xFF08);
        // "(&H)" and "（&Z）": the whole marker goes.
        if (open && i + 3 < text.size() && text.at(i + 1) == QLatin1Char('&') &&
            (text.at(i + 3) == QLatin1Char(')') || text.at(i + 3) == QChar(0xFF09))) {
            // Together with the loop's ++i, this skips all four characters of the marker.
            i += 3;
            continue;
        }
        if (c == QLatin1Char('&')) {
            // "&&" is a written ampersand; a single one only marks the next letter.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += c;
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

CEditorCommands::CEditorCommands(QObject *parent) : QObject(parent)
{
    for (const CommandInfo &c : AllCommands()) {
        // A tab in the translated text separates the label from its key, so "保存\tCtrl+S" gives the
        // text "保存" and the shortcut Ctrl+S. Text without a tab keeps no shortcut.
        const QString full = QCoreApplication::translate("Command", c.text);
        const int tab = full.indexOf(QLatin1Char('\t'));
        auto *a = new QAction(tab < 0 ? full : full.left(tab), this);
        // The name "cmd" followed by the id lets an action be found with findChild.
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        if (tab >= 0)
            a->setShortcut(QKeySequence::fromString(full.mid(tab + 1)));
        // Without a tip of its own, the tip is the action text with the key part already cut off;
        // markers are removed either way.
        const QString tip = PlainMenuText(c.tip ? QCoreApplication::translate("Command", c.tip) : a->text());
        a->setToolTip(tip);
        // The status text falls back to the finished tip.
        a->setStatusTip(c.status ? PlainMenuText(QCoreApplication::translate("Command", c.status)) : tip);
        if (c.icon)
            a->setIcon(QIcon(new FaintWhenDisabled(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.icon)))));
        a->setCheckable(c.checkable);
        // The action stays disabled until a handler exists and Apply allows it.
        a->setEnabled(false);
        const int id = c.id;
        // The id is captured by value. Menus, shortcuts and tool buttons all go through Run, so
        // each of them gets the same allowed check.
        connect(a, &QAction::triggered, this, [this, id] { Run(id); });
        m_actions.insert(id, a);
    }
    for (const ExtraKeys &k : kExtraKeys) {
        QList<QKeySequence> keys;
        for (const char *key : k.keys)
            if (key)
                keys.append(QKeySequence::fromString(QLatin1String(key)));
        m_actions.value(k.id)->setShortcuts(keys);
    }
}

QAction *CEditorCommands::Action(int id) const
{
    // Gives nullptr for an id that is not in the table.
    return m_actions.value(id, nullptr);
}

void CEditorCommands::SetHandler(int id, std::function<void()> handler)
{
    // Handlers are stored only for ids that have an action.
    if (!m_actions.contains(id))
        return;
    m_handlers.insert(id, std::move(handler));
    // Refreshing here enables the newly handled command at once.
    Refresh();
}

void CEditorCommands::SetStateSource(std::function<EditorState()> source)
{
    m_source = std::move(source);
    Refresh();
}

void CEditorCommands::Refresh()
{
    // Without a source, the last applied state is used again; before the first Apply that is a
    // default EditorState.
    Apply(m_source ? m_source() : m_state);
}

void CEditorCommands::Run(int id)
{
    // The enabled mark may rest on an older state, so the check is made against a fresh one.
    Refresh();
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.constEnd() || !CommandAllowed(id, m_state))
        return;
    // Copy: the handler may replace itself.
    const std::function<void()> handler = *it;
    handler();
    emit commandRun(id);
    // The handler usually changes the document or the selection, so the marks are set again
    // afterwards.
    Refresh();
}

void CEditorCommands::Apply(const EditorState &state)
{
    m_state = state;
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        QAction *a = it.value();
        // An action is enabled only when a handler exists and the rules allow the command in this
        // state.
        a->setEnabled(m_handlers.contains(it.key()) && CommandAllowed(it.key(), state));
        // nullopt means the command has no checked state of its own; a checkable action in that
        // case is shown unchecked.
        if (const std::optional<bool> checked = CommandChecked(it.key(), state))
            a->setChecked(*checked);
        else if (a->isCheckable())
            a->setChecked(false);
    }
}
