// Long work on a big drawing (export, open, save, print preview) runs while
// the window goes on answering, shows its progress dialog, and a cancel
// leaves files and document as they were.
#include "SyntheticMap.h"
#include "app/OutputCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "output/PrintPreviewDg.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace
{

constexpr int kBigMap = 50000;

// Ticks a timer every 10 ms while work runs, notes the longest wait
// between ticks and whether the progress dialog showed, and presses its
// cancel button a few ticks after it appeared.
class LoopWatch
{
public:
    explicit LoopWatch(QWidget &window, bool cancel = true) : m_window(window), m_cancel(cancel)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_clock.start();
        m_timer.start(10);
    }

    int ticks = 0;              // while the dialog was shown
    qint64 longestGapMs = 0;    // between two ticks
    bool dialogSeen = false;
    bool cancelPressed = false;

private:
    void Tick()
    {
        const qint64 now = m_clock.elapsed();
        longestGapMs = std::max(longestGapMs, now - m_last);
        m_last = now;
        auto *dlg = m_window.findChild<QDialog *>(QString::fromLatin1(LongTask::kDialogName));
        if (!dlg || !dlg->isVisible())
            return;
        dialogSeen = true;
        if (++ticks == 3 && m_cancel) {
            auto *button = dlg->findChild<QPushButton *>(QStringLiteral("cancelButton"));
            if (button && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelPressed = true;
            }
        }
    }

    QWidget &m_window;
    bool m_cancel;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

class LongWorkTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir("long-work");
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};
    COutputCommands *out = new COutputCommands(frame, doc, *store, prompter);

    void SetUp() override
    {
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
    }

    void FillBig() { SyntheticMap::Fill(doc.Unit(), kBigMap, 1); }

    QStringList FilesIn() const { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

    // Everything the report of a watch says about work that was cancelled.
    static void ExpectCancelledWhileAnswering(const LoopWatch &watch)
    {
        EXPECT_TRUE(watch.dialogSeen);
        EXPECT_TRUE(watch.cancelPressed);
        EXPECT_GE(watch.ticks, 3); // the event loop ran on while the work did
        RecordProperty("longest_gap_ms", int(watch.longestGapMs));
    }
};

int recordsOf(const CVokUnit &unit)
{
    return unit.objs.size() + unit.lines.size() + unit.texts.size() + unit.images.size() + unit.groups.size();
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(LongWorkTest, CancelledExportsLeaveNoFileAndTheOldOneIntact)
{
    FillBig();
    const int records = recordsOf(doc.Unit());
    ASSERT_GE(records, kBigMap);
    // The view stays where it is (a fit-all would redraw the whole map first).
    store->Write(SettingsKeys::Utility::app_gazou_outzoom, 0);
    // A new file, and one that replaces an older picture.
    for (const QString &name : {QStringLiteral("map.png"), QStringLiteral("old.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = dir + "/" + name;
        const bool replaces = name == "old.pdf";
        if (replaces) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("older picture");
        }
        const QStringList present = FilesIn();
        out->AskSaveName = [&](const QStringList &) { return file; };
        LoopWatch watch(frame);
        frame.Commands()->Run(CommandId::ExportPaper);
        ExpectCancelledWhileAnswering(watch);
        EXPECT_EQ(FilesIn(), present); // no new file, no temporary one
        if (replaces) {
            EXPECT_EQ(contentsOf(file), QByteArray("older picture"));
        }
        EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).toStdString();
    }
    EXPECT_EQ(recordsOf(doc.Unit()), records);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(LongTask::Running());
    // The window takes input again.
    EXPECT_TRUE(frame.Commands()->Action(CommandId::ExportPaper)->isEnabled());
}

TEST_F(LongWorkTest, CancelledOpenLeavesTheOpenDocumentAndAWholeOpenReadsIt)
{
    // The big document on disk, plain so that reading is the parse alone.
    const QString big = dir + "/big.q_v";
    {
        CTesmorDoc other;
        SyntheticMap::Fill(other.Unit(), kBigMap, 1);
        ASSERT_TRUE(other.SaveFile(big, nullptr, DocumentFile::Form::Plain));
    }
    // The open document: one road, under its own name.
    SyntheticMap::FillLinear(doc.Unit(), 1, 2);
    const QString small = dir + "/small.q_v";
    ASSERT_TRUE(doc.SaveFile(small));
    const QByteArray smallBytes = contentsOf(small);

    prompter.paths << big;
    {
        LoopWatch watch(frame);
        frame.Commands()->Run(CommandId::FileOpen);
        ExpectCancelledWhileAnswering(watch);
    }
    EXPECT_EQ(doc.PathName(), QFileInfo(small).absoluteFilePath());
    EXPECT_EQ(doc.Unit().objs.size(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).toStdString();
    EXPECT_EQ(contentsOf(small), smallBytes);

    // Left alone, an open on the worker reads the whole document (a smaller
    // one, packed, with its images).
    const QString medium = dir + "/medium.q_v";
    int mediumRecords = 0;
    {
        CTesmorDoc other;
        SyntheticMap::Fill(other.Unit(), 2000, 3, 2);
        mediumRecords = recordsOf(other.Unit());
        ASSERT_TRUE(other.SaveFile(medium));
    }
    prompter.paths << medium;
    frame.Commands()->Run(CommandId::FileOpen);
    EXPECT_EQ(doc.PathName(), QFileInfo(medium).absoluteFilePath());
    EXPECT_EQ(recordsOf(doc.Unit()), mediumRecords);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).toStdString();
}

TEST_F(LongWorkTest, CancelledSaveKeepsTheOldFileAndTheChanges)
{
    const QString file = dir + "/plan.q_v";
    SyntheticMap::FillLinear(doc.Unit(), 1, 2);
    ASSERT_TRUE(doc.SaveFile(file));
    const QByteArray saved = contentsOf(file);
    SyntheticMap::Fill(doc.Unit(), kBigMap, 1);
    doc.SetModified(true);
    const QStringList present = FilesIn();
    LoopWatch watch(frame);
    EXPECT_FALSE(frame.OnFileSave());
    ExpectCancelledWhileAnswering(watch);
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_EQ(FilesIn(), present);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).toStdString();
}

TEST_F(LongWorkTest, CancelledPreviewOpensNothing)
{
    FillBig();
    const int records = recordsOf(doc.Unit());
    bool previewShown = false;
    QTimer spy;
    QObject::connect(&spy, &QTimer::timeout, [&] {
        if (qobject_cast<CPrintPreviewDg *>(QApplication::activeModalWidget())) {
            previewShown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    spy.start(20);
    LoopWatch watch(frame);
    frame.Commands()->Run(CommandId::PrintPreview);
    ExpectCancelledWhileAnswering(watch);
    EXPECT_FALSE(previewShown);
    EXPECT_TRUE(frame.DrawingToolBar()->isVisible());
    EXPECT_EQ(recordsOf(doc.Unit()), records);
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).toStdString();
}

} // namespace
