/*
 * Reads, inserts and writes drawing parts, and checks a save request before a write. ReadPartFile
 * reads the whole file and hands its top block to PartLoader, which passes the "VokUnit" block to
 * the unit. InsertPart copies the part's first group and its member lines and texts into the
 * document's unit under fresh numbers, and adds the group only when every copy got a number.
 * WritePartFile builds the same block layout in memory before it touches the file. CheckPartSave
 * gives the path that a caller then passes to WritePartFile.
 */
#include "model/PartFile.h"

#include "model/DocumentFile.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/AppPaths.h"
#include "platform/TextCodec.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PartFile", text);
}

// The contents of "VOKDATA" in a parts file: "VokUnit" goes to the unit,
// every other block is skipped.
class PartLoader : public CDefFile
{
public:
    explicit PartLoader(CVokUnit &unit) : m_unit(unit) {}

    int OnReadBlock(Archive &ar, QByteArrayView name) override
    {
        if (KeyIs(name, "VokUnit"))
            return m_unit.Load(ar, "VokUnit") ? 1 : 0;
        return 2;
    }

private:
    CVokUnit &m_unit;
};

} // namespace

bool ReadPartFile(const QString &path, CVokUnit &unit)
{
    // The unit is emptied before anything is read, so a failure at the file-reading step leaves no
    // earlier part behind.
    unit.Clear(CVokUnit::ClearLive);
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(path, bytes, nullptr))
        return false;
    Archive ar = Archive::forReading(std::move(bytes));
    PartLoader loader(unit);
    // The unit is cleared again on a failed parse, because the load may already have filled it
    // part way.
    if (!loader.FindStart(ar, DocumentFile::TopBlock) || !loader.Load(ar, "VokUnit")) {
        unit.Clear(CVokUnit::ClearLive);
        return false;
    }
    // A file that parses but holds no group still reports failure.
    return !unit.groups.empty();
}

int InsertPart(CVokUnit &unit, CVokUnit &part, const CPlotInfo &plot)
{
    if (part.groups.empty())
        return -1;
    const CVokGroup &source = part.groups[0];
    const int layer1 = plot.Layers.Layer_Edit1, layer2 = plot.Layers.Layer_Edit2;
    CVokGroup group = source;
    // NewGroupId gives 0 when no number is left. full then skips every member copy and sends the
    // call to the removal step below.
    group.MGrpID = unit.NewGroupId();
    group.MGrpLineID.clear();
    group.MGrpTextID.clear();
    bool full = group.MGrpID == 0;

    for (int id : source.MGrpLineID) {
        const int i = part.FindLine(id);
        // A member number with no matching line in the part is passed over, and the insert goes
        // on.
        if (full || i < 0)
            continue;
        CVokLine copy = part.lines[i];
        copy.MLineID = unit.NewLineId();
        if (copy.MLineID == 0) {
            full = true;
            continue;
        }
        // Each copy moves to the new group and to the current editing layer pair, whatever pair it
        // had in the part.
        copy.MLineGrpID = group.MGrpID;
        copy.MLineLayer1 = layer1;
        copy.MLineLayer2 = layer2;
        group.MGrpLineID.push_back(copy.MLineID);
        unit.lines.Append(std::move(copy));
    }
    for (int id : source.MGrpTextID) {
        const int i = part.FindText(id);
        if (full || i < 0)
            continue;
        CVokText copy = part.texts[i];
        copy.MTextID = unit.NewTextId();
        if (copy.MTextID == 0) {
            full = true;
            continue;
        }
        // Besides taking the new group and layer pair, the text size is divided by the scale over
        // 10. For example, at scale 500 a 9.5 mm text becomes 9.5 / 50 = 0.19 mm, and a scale of 0
        // leaves it unchanged.
        copy.MTextGrpID = group.MGrpID;
        copy.MTextLayer1 = layer1;
        copy.MTextLayer2 = layer2;
        // Stored at scale 10: a text keeps its size on the ground.
        if (plot.PlotScale != 0)
            copy.MTextFontMenu.m_size /= plot.PlotScale / 10.0;
        group.MGrpTextID.push_back(copy.MTextID);
        unit.texts.Append(std::move(copy));
    }
    if (full) {
        // Out of numbers (the message has been shown): nothing half-inserted stays.
        unit.lines.RemoveNumbers(group.MGrpLineID);
        unit.texts.RemoveNumbers(group.MGrpTextID);
        return -1;
    }
    // The group is appended only after all its members got numbers, so the removal step never has
    // a group to take out.
    group.MGrpLayer1 = layer1;
    group.MGrpLayer2 = layer2;
    const int number = group.MGrpID;
    unit.groups.Append(std::move(group));
    // part is emptied only on success. On -1 it is left as it was.
    part.Clear(CVokUnit::ClearLive);
    return number;
}

bool WritePartFile(const QString &path, const CVokUnit &unit, const CVokSelection *selection, QString *error)
{
    Archive ar;
    CDefFile codec;
    // A plain CDefFile writes the start and end of the top block around the unit. ar.failed() is
    // checked too, so a failure recorded in the archive stops the save before the file is touched.
    const bool ok = codec.WriteStart(ar, DocumentFile::TopBlock) &&
                    (selection ? unit.WriteSelected(ar, "VokUnit", *selection) : unit.Write(ar, "VokUnit")) &&
                    codec.WriteEnd(ar, DocumentFile::TopBlock) && !ar.failed();
    if (!ok) {
        if (error)
            *error = tr("%1 に保存できませんでした。").arg(path);
        return false;
    }
    return DocumentFile::WriteAtomically(path, ar.buffer(), error);
}

QString PartFilePath(const QString &folder, const QString &subFolder, const QString &name)
{
    // An empty sub-folder puts the file in the category folder itself.
    const QString dir = subFolder.isEmpty() ? folder : AppPaths::MixPath(folder, subFolder);
    return AppPaths::MixPath(dir, name + QStringLiteral(".vgp"));
}

QString NameBoxFilePath(int style)
{
    return AppPaths::MixPath(AppPaths::MixPath(AppPaths::ProgramFolder(), QStringLiteral("NameBox")),
                             QStringLiteral("%1.vgp").arg(style));
}

bool IsSafePartName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A slash or backslash would let the name reach another folder. Codes below 0x20 and 0x7F are
    // control characters.
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QString CheckPartSave(const PartSaveRequest &request, UiPrompter &prompter)
{
    auto stop = [&prompter](const char *text) {
        prompter.Message(tr(text));
        return QString();
    };
    if (!request.selectMode)
        return stop("選択モードにしてください");
    if (request.folder.isEmpty())
        return stop("フォルダを選択して下さい");
    if (request.name.isEmpty())
        return stop("部品の名称が入力されていません");
    // The limit counts CP932 bytes, not characters. For example, 17 kanji take 34 bytes and are
    // refused.
    if (TextCodec::cp932Length(request.name) > MaxPartNameBytes)
        return stop("部品の名称が長すぎます");
    if (!IsSafePartName(request.name) || (!request.subFolder.isEmpty() && !IsSafePartName(request.subFolder)))
        return stop("部品の名称に使えない文字が含まれています");
    const QString path = PartFilePath(request.folder, request.subFolder, request.name);
    // Any answer but OK stops the save with an empty path and no further message.
    if (QFileInfo::exists(path) &&
        prompter.Ask(tr("同じファイル名が存在します。上書しますか？"), UiPrompter::Buttons::OkCancel,
                     UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return QString();
    return path;
}
