// Packing and unpacking document-sized text through the LHA archive code.
#include "platform/LhaArchive.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

// Record lines as a document file holds them.
QByteArray DocumentText(qsizetype size)
{
    static const char *const keys[] = {"MObjPntX", "MObjPntY", "MLineColor", "MObjWide", "MObjLayer1", "MTextSize"};
    // The fixed seed gives the same text on every run, so BM_Pack and BM_Unpack work on equal
    // input.
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(size + 64);
    while (out.size() < size) {
        out += keys[rng.bounded(6)];
        out += '=';
        // The value is thousandths written with six decimals, so 123456 becomes "123.456000".
        out += QByteArray::number(rng.bounded(1000000) / 1000.0, 'f', 6);
        out += "d\r\n";
    }
    // Cutting the last record short makes the text exactly size bytes long.
    out.truncate(size);
    return out;
}

const QString kMember = QStringLiteral("voklsav.q_v");

void BM_Pack(benchmark::State &state)
{
    const QByteArray text = DocumentText(state.range(0));
    QByteArray archive;
    for (auto _ : state) {
        // The archive is rebuilt on every iteration, and the ratio below uses the last one.
        LhaWriteSingle(kMember, text, archive);
        benchmark::DoNotOptimize(archive.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["ratio"] = double(archive.size()) / double(text.size());
}

void BM_Unpack(benchmark::State &state)
{
    const QByteArray text = DocumentText(state.range(0));
    QByteArray archive, out;
    // Packing happens once, outside the timed loop, so only unpacking is measured.
    LhaWriteSingle(kMember, text, archive);
    for (auto _ : state) {
        // A failed read marks the run as an error, but the loop goes on.
        if (LhaReadMember(archive, kMember, LhaDefaultMemberCap, out) != LhaReadResult::Ok)
            state.SkipWithError("unpacking failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(BM_Pack)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
