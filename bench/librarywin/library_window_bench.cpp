// The Library window on a library the size of a large collection (~320,000 unique sounds from
// 10,000 banks, half of their patches duplicates): the time from opening the window to its first
// rows, the first rows after a search is typed, and a page fetched deep down the table, on the
// offscreen platform. The database is VEXAL_BENCH_DIR/library.sqlite (the library benchmark
// leaves one there); when it is missing it is made from a synthetic collection of
// VEXAL_BENCH_BANKS banks (default 10,000) first, which takes a minute or two.

#include "app/vexal_app.h"
#include "bench/support/offscreen_bench_app.h"
#include "library/library.h"
#include "library/library_adder.h"
#include "library/library_schema.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/library_window.h"
#include "tools/collection/synthetic_collection.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::filesystem::path Folder() {
    const char* given = std::getenv("VEXAL_BENCH_DIR");
    return given != nullptr ? given
                            : std::filesystem::temp_directory_path() / "vexal-library-bench";
}

std::string DatabasePath() {
    static const std::string path = [] {
        const std::filesystem::path folder = Folder();
        const std::filesystem::path database = folder / "library.sqlite";
        if (!std::filesystem::exists(database)) {
            const char* banks = std::getenv("VEXAL_BENCH_BANKS");
            CollectionSettings settings;
            settings.banks = banks != nullptr ? std::stoul(banks) : 10000;
            settings.singles = 0;
            settings.streams = 0;
            settings.renamedCopies = 0;
            settings.damagedFiles = 0;
            settings.duplicateShare = 0.5;
            const std::string collection = (folder / "collection").string();
            if (!std::filesystem::exists(collection)) {
                WriteCollection(collection, settings);
            }
            Library library(database.string());
            AddToLibrary(library, {collection});
        }
        return database.string();
    }();
    return path;
}

std::unique_ptr<LibraryWindow> OpenWindow() {
    CVexalApp& app = OffscreenBenchApp();
    return std::make_unique<LibraryWindow>(LibraryWindowServices{app, app, app.Engine()},
                                           DatabasePath());
}

// From nothing to a window whose table holds its first page: the database opened, the widgets
// made, the first search run.
void BM_OpenToFirstRows(benchmark::State& state) {
    DatabasePath();
    int rows = 0;
    for (auto _ : state) {
        const std::unique_ptr<LibraryWindow> window = OpenWindow();
        rows = window->Model()->rowCount();
        state.PauseTiming();
        window->close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    Library library(DatabasePath());
    state.counters["sounds"] = static_cast<double>(library.Stats().unique);
}
BENCHMARK(BM_OpenToFirstRows)->Unit(benchmark::kMillisecond);

// A search typed in one go: the text set, the search run, the first page in the table.
void Typed(benchmark::State& state, const char* text) {
    const std::unique_ptr<LibraryWindow> window = OpenWindow();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->SearchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->SearchField()->setText(QString::fromLatin1(text));
        QCoreApplication::processEvents(); // the search runs once the typing is done
        rows = window->Model()->rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(Typed, one_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Typed, word, "pad")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Typed, rare, "pad 12345")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Typed, none, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Typed, none_short, "zq")->Unit(benchmark::kMillisecond);

// More Like This from the table. The first time in a window reads the library's vectors into
// fresh memory; the first after another program changed the library reads them again; later
// ones scan what was read. A search reads and scans half of them on a second thread, whose
// time the CPU column counts with the first's.
void BM_MoreLikeThisInNewWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<LibraryWindow> window = OpenWindow();
        state.ResumeTiming();
        window->ShowMoreLikeThis(0);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoreLikeThisInNewWindow)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_MoreLikeThisFirst(benchmark::State& state) {
    const std::unique_ptr<LibraryWindow> window = OpenWindow();
    window->ShowMoreLikeThis(0);
    for (auto _ : state) {
        state.PauseTiming();
        // A write of another program's, which changes nothing of the library's sounds.
        SqliteConnection(DatabasePath(), SQLITE_OPEN_READWRITE)
            .Execute("PRAGMA user_version = " + std::to_string(kLibrarySchemaVersion));
        window->Refresh();
        state.ResumeTiming();
        window->ShowMoreLikeThis(0);
    }
    state.counters["rows"] = window->Model()->rowCount();
}
BENCHMARK(BM_MoreLikeThisFirst)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_MoreLikeThisAgain(benchmark::State& state) {
    const std::unique_ptr<LibraryWindow> window = OpenWindow();
    window->ShowMoreLikeThis(0);
    for (auto _ : state) {
        window->ShowMoreLikeThis(1);
    }
    state.counters["rows"] = window->Model()->rowCount();
}
BENCHMARK(BM_MoreLikeThisAgain)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A step to the next row with the Details pane shown: the pane's files, structures, nearest
// sound and envelope graphs made for the row, as the event loop runs them after the step.
void BM_RowStepWithDetails(benchmark::State& state) {
    const std::unique_ptr<LibraryWindow> window = OpenWindow();
    window->show();
    if (!window->IsDetailsShown()) {
        window->DetailsAction()->trigger();
    }
    const int rows = window->Model()->rowCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % rows;
        window->Table()->setCurrentIndex(window->Model()->index(row, 0));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = rows;
    state.counters["details"] = window->IsDetailsShown() ? 1 : 0;
}
BENCHMARK(BM_RowStepWithDetails)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One page fetched after the table has been scrolled through state.range(0) rows.
void BM_PageAtDepth(benchmark::State& state) {
    Library library(DatabasePath());
    LibraryTableModel model(library);
    for (auto _ : state) {
        state.PauseTiming();
        model.SetQuery({});
        while (model.rowCount() < state.range(0) && model.canFetchMore({})) {
            model.fetchMore({});
        }
        state.ResumeTiming();
        model.fetchMore({});
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_PageAtDepth)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
