// The MIDI callbacks read settings per event (five per incoming note-on, one per paced packet),
// so a read must stay cheap, including the first read after the file changed on disk.

#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A private store, as the tests use, so a benchmark run never touches the user's settings.
class BenchHome {
public:
    BenchHome() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QDir().mkpath(m_dir.path() + QStringLiteral("/Oakmere"));
    }

    // Replaces the file as another program would, bypassing this process's QSettings.
    void Write(const QByteArray& text) const {
        QFile file(m_dir.path() + QStringLiteral("/Oakmere/Vexal.ini"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(text);
        }
    }

private:
    QTemporaryDir m_dir;
};

// A file of the size a store reaches once every setting has been read.
QByteArray FullStore(int ipDelay) {
    return QByteArray("[1.0]\n"
                      "dims_DX=520\ndims_DY=445\ndims_X=10\ndims_Y=5\n"
                      "file_DefExt=d50\nfile_Ext1=d50\nfile_Ext2=syx\nfile_Ext3=\nfile_Ext4=\n"
                      "file_Ext5=\nfile_LastDir=/home/user/D50 banks\nhelp_FilePath=\n"
                      "midi_D50Channel=1\nmidi_InDevice=0\nmidi_OutDevice=0\n"
                      "midi_IpDelay=") +
           QByteArray::number(ipDelay) +
           QByteArray("\n\n[1.2]\nprint_Font=Arial\n\n"
                      "[1.9]\nfile_LastPatchDir=/home/user/D50 patches\n"
                      "midi_UpdateFrequency=5\nrctrl_BankDown=89\nrctrl_BankUp=91\n"
                      "rctrl_PatchDown=93\nrctrl_PatchUp=95\nrctrl_Toggle=96\n");
}

void BM_ReadUnchangedFile(benchmark::State& state) {
    BenchHome home;
    home.Write(FullStore(3));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Settings::midi_IpDelay());
    }
}
BENCHMARK(BM_ReadUnchangedFile);

// What the input callback does for every note-on.
void BM_ReadFiveRemoteKeys(benchmark::State& state) {
    BenchHome home;
    home.Write(FullStore(3));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Settings::rctrl_Toggle());
        benchmark::DoNotOptimize(Settings::rctrl_BankUp());
        benchmark::DoNotOptimize(Settings::rctrl_BankDown());
        benchmark::DoNotOptimize(Settings::rctrl_PatchUp());
        benchmark::DoNotOptimize(Settings::rctrl_PatchDown());
    }
}
BENCHMARK(BM_ReadFiveRemoteKeys);

// Another program rewrote the file before every read, so every read parses it again. The two
// texts differ in length so that the change is seen whatever the time stamp resolution.
void BM_ReadAfterAnotherProgramChangedTheFile(benchmark::State& state) {
    BenchHome home;
    const QByteArray texts[] = {FullStore(3), FullStore(10)};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        home.Write(texts[turn]);
        turn ^= 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Settings::midi_IpDelay());
    }
}
BENCHMARK(BM_ReadAfterAnotherProgramChangedTheFile);

// Another thread of this process wrote a value before every read: the process shares one copy
// of the file between threads, so the read needs no parse.
void BM_ReadAfterAnotherThreadWrote(benchmark::State& state) {
    BenchHome home;
    home.Write(FullStore(3));
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Settings::Set_midi_IpDelay(++value & 15);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Settings::midi_IpDelay());
    }
}
BENCHMARK(BM_ReadAfterAnotherThreadWrote)->Iterations(500);

// Every write replaces the file atomically and waits for the disk.
void BM_Write(benchmark::State& state) {
    BenchHome home;
    home.Write(FullStore(3));
    int value = 0;
    for (auto _ : state) {
        Settings::Set_dims_X(++value & 1023);
    }
}
BENCHMARK(BM_Write)->Iterations(500);

} // namespace
