#pragma once

// The main window on a new document whose clicks snap to a 10 m grid,
// driven by mouse events on the view: the fixture of the drawing tools' tests.
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

class ToolFixture : public ::testing::Test
{
protected:
    QString ini = TestEnv::freshDir("tools") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        doc.NewDocument();
        // Clicks snap to a 10 m grid, so that they land on whole map points.
        doc.Grid().GridVisible = 1;
        doc.Grid().GridKyutyaku = 1;
        doc.Grid().GridW = doc.Grid().GridD = 10;
        frame = std::make_unique<CMainFrame>(doc, *store, prompter);
        frame->resize(1100, 760);
        frame->show();
        QApplication::processEvents();
        view().RefreshDrawing();
    }

    CTesmorView &view() { return *frame->View(); }
    QWidget *vp() { return view().viewport(); }
    void run(int id) { frame->Commands()->Run(id); }
    QPoint at(CDbPoint p) { return view().Context().Map(p); }
    // Metres per device pixel, to place clicks a few pixels apart.
    double metresPerPixel() { return 1.0 / view().Context().unitsX; }

    void click(CDbPoint p) { QTest::mouseClick(vp(), Qt::LeftButton, {}, at(p)); }
    void rightClick(CDbPoint p)
    {
        QTest::mousePress(vp(), Qt::RightButton, {}, at(p));
        // A context menu that the release opens (select tool) is closed again.
        QTimer::singleShot(0, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QTest::mouseRelease(vp(), Qt::RightButton, {}, at(p));
    }
    // What a widget receives from a real double-click: a click, then the
    // double-click in place of the second press, and the release.
    void doubleClick(CDbPoint p)
    {
        click(p);
        QTest::mouseDClick(vp(), Qt::LeftButton, {}, at(p));
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, at(p));
    }
};
