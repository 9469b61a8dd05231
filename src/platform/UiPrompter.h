#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every modal message and question of the program goes through one prompter,
// so that the editor shows message boxes and tests answer without blocking.
class UiPrompter
{
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class PathMode { Open, Save, Folder };

    virtual ~UiPrompter() = default;
    virtual Answer Ask(const QString &text, Buttons buttons, Icon icon) = 0;
    // Asks for a file to open or to save to; filter is a Qt name filter such
    // as "テスモアファイル (*.q_v)". Folder asks for an existing folder (the
    // filter is not used). Empty when cancelled (or when no one can answer).
    virtual QString AskPath(const QString &title, PathMode mode, const QString &start, const QString &filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(mode);
        Q_UNUSED(start);
        Q_UNUSED(filter);
        return QString();
    }

    void Message(const QString &text, Icon icon = Icon::Warning) { Ask(text, Buttons::Ok, icon); }
    Answer Question(const QString &text, Buttons buttons = Buttons::YesNo)
    {
        return Ask(text, buttons, Icon::Question);
    }
};

// A prompter that records every text and answers from a queue (or with the
// default answer when the queue is empty), and gives paths from a queue of
// its own (cancelling when it is empty). For tests and headless runs.
class ScriptedPrompter : public UiPrompter
{
public:
    QStringList asked;
    QList<Answer> answers;
    Answer fallback = Answer::Ok;
    QStringList pathTitles; // the titles of the path questions asked
    QStringList paths;

    Answer Ask(const QString &text, Buttons, Icon) override
    {
        asked.append(text);
        return answers.isEmpty() ? fallback : answers.takeFirst();
    }

    QString AskPath(const QString &title, PathMode, const QString &, const QString &) override
    {
        pathTitles.append(title);
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
};
