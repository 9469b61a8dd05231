#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace
{

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(TesmorDoc, NewOpenAndSave)
{
    const QString dir = TestEnv::freshDir("doc");
    CTesmorDoc doc;
    QSignalSpy changed(&doc, &CTesmorDoc::changed);
    EXPECT_EQ(doc.Title(), QStringLiteral("無題"));
    EXPECT_FALSE(doc.IsModified());

    const QString good = writeFile(dir, "駅前.q_v", "<VOKDATA>\n<PlotInfo>\n</PlotInfo>\n</VOKDATA>\n");
    QString error;
    ASSERT_TRUE(doc.OpenFile(good, &error)) << qPrintable(error);
    EXPECT_EQ(doc.PathName(), good);
    EXPECT_EQ(doc.Title(), QStringLiteral("駅前.q_v"));
    EXPECT_GE(changed.count(), 1);

    doc.SetModified(true);
    const QString saved = dir + "/copy.q_v";
    ASSERT_TRUE(doc.SaveFile(saved, &error)) << qPrintable(error);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.PathName(), saved);
    CTesmorDoc other;
    EXPECT_TRUE(other.OpenFile(saved));

    doc.NewDocument();
    EXPECT_TRUE(doc.PathName().isEmpty());
    EXPECT_EQ(doc.Title(), QStringLiteral("無題"));
}

TEST(TesmorDoc, FailuresLeaveTheDocumentAsItWasAndSaySo)
{
    const QString dir = TestEnv::freshDir("doc");
    CTesmorDoc doc;
    const QString good = writeFile(dir, "good.q_v", "<VOKDATA>\n</VOKDATA>\n");
    ASSERT_TRUE(doc.OpenFile(good));
    doc.SetModified(true);
    const QString bad[] = {writeFile(dir, "parts.q_v", "<VOKGROUP>\n</VOKGROUP>\n"),
                           writeFile(dir, "empty.q_v", ""), dir + "/missing.q_v"};
    for (const QString &path : bad) {
        QString error;
        EXPECT_FALSE(doc.OpenFile(path, &error)) << qPrintable(path);
        EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        EXPECT_EQ(doc.PathName(), good);
        EXPECT_TRUE(doc.IsModified());
    }
    QString error;
    EXPECT_FALSE(doc.SaveFile(dir + "/no/such/folder/x.q_v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.PathName(), good);
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray("<VOKDATA>\n</VOKDATA>\n"));
}

} // namespace

TEST(TesmorDoc, NewDocumentsTakeTheSettingsGivenBackAtClose)
{
    const QString ini = TestEnv::freshDir("doc-settings") + "/Tesmor.ini";
    {
        SettingsStore store(ini);
        CTesmorDoc doc(nullptr, &store);
        EXPECT_EQ(doc.PlotInfo().Presets.RiverColor, 0xFFFF75); // first run
        doc.PlotInfo().PlotScale = 30;
        doc.PlotInfo().Presets.RoadColor = 0x0000FF;
        doc.Grid().GridW = 40;
        doc.DefaultFont().lfFaceName = QStringLiteral("ＭＳ 明朝");
        doc.SaveDefaults(store);
        store.Write(SettingsKeys::Utility::registset, 1);
        ASSERT_TRUE(store.Sync());
    }
    SettingsStore store(ini);
    CTesmorDoc next(nullptr, &store);
    EXPECT_EQ(next.PlotInfo().PlotScale, 30);
    EXPECT_EQ(next.PlotInfo().Presets.RoadColor, 0x0000FF);
    EXPECT_EQ(next.Grid().GridW, 40);
    EXPECT_EQ(next.DefaultFont().lfFaceName, QStringLiteral("ＭＳ 明朝"));
    next.PlotInfo().PlotScale = 5;
    next.NewDocument();
    EXPECT_EQ(next.PlotInfo().PlotScale, 30);
}
