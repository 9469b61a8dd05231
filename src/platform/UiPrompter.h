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

    virtual ~UiPrompter() = default;
    virtual Answer Ask(const QString &text, Buttons buttons, Icon icon) = 0;

    void Message(const QString &text, Icon icon = Icon::Warning) { Ask(text, Buttons::Ok, icon); }
    Answer Question(const QString &text, Buttons buttons = Buttons::YesNo)
    {
        return Ask(text, buttons, Icon::Question);
    }
};

// A prompter that records every text and answers from a queue (or with the
// default answer when the queue is empty). For tests and headless runs.
class ScriptedPrompter : public UiPrompter
{
public:
    QStringList asked;
    QList<Answer> answers;
    Answer fallback = Answer::Ok;

    Answer Ask(const QString &text, Buttons, Icon) override
    {
        asked.append(text);
        return answers.isEmpty() ? fallback : answers.takeFirst();
    }
};
