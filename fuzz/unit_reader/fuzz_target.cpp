// Arbitrary bytes through the drawing unit's reader, image payloads included,
// then out through both written forms. The temporary image files go to a
// folder of this process, emptied after every input.
#include "model/VokUnit.h"
#include "platform/UiPrompter.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class SilentPrompter : public UiPrompter
{
public:
    Answer Ask(const QString &, Buttons, Icon) override { return Answer::Ok; }
};

struct Setup
{
    QTemporaryDir dir;
    SilentPrompter prompter;
    std::shared_ptr<UnitSettings> settings = std::make_shared<UnitSettings>();

    Setup()
    {
        settings->tempFolder = dir.path() + QStringLiteral("/Tmps");
        settings->prompter = &prompter;
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Setup &s = setup();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CVokUnit unit(s.settings);
    Archive ar = Archive::forReading(bytes);
    QByteArray name;
    if (CDefFile::ReadAnyStart(ar, name) && unit.Load(ar, name.constData())) {
        for (bool old : {false, true}) {
            s.settings->saveOldVersion = old;
            Archive out;
            unit.Write(out, "VokUnit");
        }
        s.settings->saveOldVersion = false;
        for (int i = 0; i < unit.lines.size(); ++i)
            unit.NewLineId();
        if (!unit.groups.empty())
            unit.RemoveGroup(unit.groups[0].MGrpID);
        CVokUnit copy;
        copy.Assign(unit);
        copy.Clear(CVokUnit::ClearKeepFiles);
    }
    unit.Clear(CVokUnit::ClearLive);
    return 0;
}
