// The library at the size of a large collection: adding 10,000 bank files holding 640,000
// patches (half of them duplicates), then name searches and More Like This among the ~320,000
// unique sounds that gives. VEXAL_BENCH_BANKS sets another number of banks; the collection and
// the database are written under VEXAL_BENCH_DIR (default: a folder in /tmp, removed at the end),
// where a collection written before is used again.

#include "library/library.h"
#include "library/library_adder.h"
#include "library/search_filter.h"
#include "library/similarity_index.h"
#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "library/variant_groups.h"
#include "tools/collection/synthetic_collection.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A folder given is kept with its collection (so a second run measures the add alone, on files
// the page cache may hold); its database is always made anew.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        const char* given = std::getenv("VEXAL_BENCH_DIR");
        const std::filesystem::path path =
            given != nullptr ? given
                             : std::filesystem::temp_directory_path() / "vexal-library-bench";
        if (given == nullptr) {
            std::filesystem::remove_all(path);
        }
        // VEXAL_BENCH_KEEP_DB: the searches again on the database of the run before, whose
        // add then finds every file unchanged.
        if (std::getenv("VEXAL_BENCH_KEEP_DB") == nullptr) {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(path / (std::string("library.sqlite") + suffix));
            }
        }
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::size_t Banks() {
    const char* given = std::getenv("VEXAL_BENCH_BANKS");
    return given != nullptr ? std::stoul(given) : 10000;
}

std::string CollectionFolder() {
    static const std::string folder = [] {
        CollectionSettings settings;
        settings.banks = Banks();
        settings.singles = 0;
        settings.streams = 0;
        settings.renamedCopies = 0;
        settings.damagedFiles = 0;
        settings.duplicateShare = 0.5;
        const std::string path = (Folder() / "collection").string();
        if (!std::filesystem::exists(path)) {
            WriteCollection(path, settings);
        }
        return path;
    }();
    return folder;
}

// What this process has written so far, by the kernel's count: "wchar" every byte handed to a
// write call, "write_bytes" the pages it dirtied (a page written again before it reached the
// disk counts once). Both take in the journal, checkpoints and temporary files; zero where the
// system does not tell.
double IoCount(const std::string& name) {
    std::ifstream io("/proc/self/io");
    std::string field;
    double value = 0;
    while (io >> field >> value) {
        if (field == name + ":") {
            return value;
        }
    }
    return 0;
}

double LibraryBytes() {
    std::error_code error;
    const auto size = std::filesystem::file_size(Folder() / "library.sqlite", error);
    return error ? 0 : static_cast<double>(size);
}

Library& TheLibrary() {
    static Library library((Folder() / "library.sqlite").string());
    return library;
}

void BM_AddCollection(benchmark::State& state) {
    const std::string collection = CollectionFolder();
    Library& library = TheLibrary();
    const double writtenBefore = IoCount("wchar");
    const double dirtiedBefore = IoCount("write_bytes");
    for (auto _ : state) {
        const AddReport report = AddToLibrary(library, {collection});
        benchmark::DoNotOptimize(report.files.size());
    }
    // What the log still holds is written into the database at the latest when it closes:
    // counted, though not timed, so that the figures compare with the file's size.
    library.Connection().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const double written = IoCount("wchar") - writtenBefore;
    const double dirtied = IoCount("write_bytes") - dirtiedBefore;
    const LibraryStats stats = library.Stats();
    state.counters["files"] = static_cast<double>(stats.files);
    state.counters["patches"] = static_cast<double>(stats.patches);
    state.counters["unique"] = static_cast<double>(stats.unique);
    state.counters["written_MB"] = written / 1e6;
    state.counters["dirtied_MB"] = dirtied / 1e6;
    state.counters["library_MB"] = LibraryBytes() / 1e6;
    state.counters["written_over_size"] = written / LibraryBytes();
}
BENCHMARK(BM_AddCollection)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ReAddUnchanged(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AddToLibrary(TheLibrary(), {CollectionFolder()}).files.size());
    }
}
BENCHMARK(BM_ReAddUnchanged)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every n-th sound id from first, up to count of them.
std::vector<std::int64_t> EveryNth(std::int64_t first, std::int64_t n, std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = first; static_cast<std::int64_t>(ids.size()) < count; id += n) {
        ids.push_back(id);
    }
    return ids;
}

// What a musician might have said of a large collection, written once for the searches below:
// a third of the sounds rated (a tenth at 4 or 5), "choir" on one in 200, "warm" on one in ten,
// a note on one in 50 ("film" in one in 500), and a list of 300.
void BM_MarkCatalogue(benchmark::State& state) {
    const std::int64_t sounds = TheLibrary().Stats().unique;
    SoundCatalogue catalogue(TheLibrary());
    for (auto _ : state) {
        for (int rating = 1; rating <= kHighestRating; ++rating) {
            catalogue.SetRating(EveryNth(rating, 18, sounds / 18), rating);
        }
        catalogue.AddTag(EveryNth(7, 200, sounds / 200), "choir");
        catalogue.AddTag(EveryNth(3, 10, sounds / 10), "warm");
        catalogue.SetNote(EveryNth(11, 50, sounds / 50), "a pad for the second verse");
        catalogue.SetNote(EveryNth(11, 500, sounds / 500), "the film cue, take two");
        SoundLists lists(TheLibrary());
        if (const std::optional<SoundList> gig = lists.Named("gig")) {
            lists.Remove(gig->id);
        }
        lists.Create("gig", EveryNth(101, 997, 300));
    }
}
BENCHMARK(BM_MarkCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tag given to 10,000 sounds at once, as a bulk edit of a selection does; a new tag each
// time, so each gives it to every one of them.
void BM_BulkTag(benchmark::State& state) {
    const std::vector<std::int64_t> ids = EveryNth(5, 29, 10000);
    SoundCatalogue catalogue(TheLibrary());
    int round = 0;
    for (auto _ : state) {
        catalogue.AddTag(ids, "bulk" + std::to_string(round++));
    }
    state.counters["sounds"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_BulkTag)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The category list the Details pane offers, read again for each sound the user steps to.
void BM_CategoryList(benchmark::State& state) {
    SoundCatalogue catalogue(TheLibrary());
    std::size_t categories = 0;
    for (auto _ : state) {
        categories = catalogue.Categories().size();
    }
    state.counters["categories"] = static_cast<double>(categories);
}
BENCHMARK(BM_CategoryList)->Unit(benchmark::kMillisecond);

// The first page of a search as the window asks for it.
void Search(benchmark::State& state, const char* text) {
    SearchQuery query;
    query.text = text;
    query.limit = 200;
    std::size_t found = 0;
    for (auto _ : state) {
        found = TheLibrary().Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(Search, one_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, word, "bell")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, rare, "pad 12345")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, none, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, none_short, "zq")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, two_letters, "ss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, rare_short, "-p")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, none_one_letter, "q")->Unit(benchmark::kMillisecond);

// The first page of a search with filters, as the search field parses it.
void Filtered(benchmark::State& state, const char* text) {
    const ParsedSearch parsed = ParseSearch(text);
    SearchQuery query;
    query.text = parsed.words;
    query.filters = parsed.filters;
    query.limit = 200;
    std::size_t found = 0;
    for (auto _ : state) {
        found = TheLibrary().Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(Filtered, structure, "structure:5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, wave_name, "wave:lowpiano")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, two_filters, "structure:5 keymode:split")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, word_and_filter, "bell reverb:3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, category, "category:pad")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, upper_tone, "upper:b")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, tag, "tag:choir")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, common_tag, "tag:warm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, rating, "rating:>=4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, top_rating, "rating:5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, note, "note:\"film\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, list, "list:gig")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, word_of_a_note, "verse")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, tag_and_rating, "tag:warm rating:>=4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, none_tag, "tag:nosuchtag")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, source, "source:part3/bank1500.d50")->Unit(benchmark::kMillisecond);
// Two filters that each match many sounds and together none.
BENCHMARK_CAPTURE(Filtered, none_two_filters, "keymode:whole keymode:dual")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, none_upper, "upper:zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, none_source, "source:nosuchfile")->Unit(benchmark::kMillisecond);
// A common word with a category that none of its matches has.
BENCHMARK_CAPTURE(Filtered, none_word_category, "a category:voice")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filtered, none_word_category_pad, "choir category:pad")
    ->Unit(benchmark::kMillisecond);

// The count the window shows under a search that has pages to come: every sound it finds.
void Count(benchmark::State& state, const char* text) {
    const ParsedSearch parsed = ParseSearch(text);
    SearchQuery query;
    query.text = parsed.words;
    query.filters = parsed.filters;
    std::int64_t found = 0;
    for (auto _ : state) {
        found = TheLibrary().Count(query);
    }
    state.counters["sounds"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(Count, every_sound, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, one_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, two_letters, "ss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, word, "bell")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, none, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, structure, "structure:5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, two_filters, "structure:5 keymode:split")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, word_and_filter, "bell reverb:3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, category, "category:pad")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, upper_tone, "upper:b")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, source, "source:part3/bank1500.d50")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, tag, "tag:choir")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, common_tag, "tag:warm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, rating, "rating:>=4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, note, "note:\"film\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, list, "list:gig")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, word_of_a_note, "verse")->Unit(benchmark::kMillisecond);

// The page that starts at row 300,000 of a search in the given order, as the window fetches it
// after the row before (found once, outside the timing).
void DeepPage(benchmark::State& state, SortColumn column, bool descending) {
    SearchQuery query;
    query.sort = column;
    query.descending = descending;
    query.limit = 300000;
    const std::vector<SoundRow> before = TheLibrary().Search(query);
    if (before.size() < 300000) {
        state.SkipWithError("fewer than 300,000 sounds");
        return;
    }
    query.after = SortKeyOf(before.back(), column);
    query.limit = 256;
    std::size_t found = 0;
    for (auto _ : state) {
        found = TheLibrary().Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(DeepPage, added, SortColumn::Added, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeepPage, name_descending, SortColumn::Name, true)->Unit(benchmark::kMillisecond);

// The first page of a search sorted by a column.
void SortedSearch(benchmark::State& state, const char* text, SortColumn column, bool descending) {
    const ParsedSearch parsed = ParseSearch(text);
    SearchQuery query;
    query.text = parsed.words;
    query.filters = parsed.filters;
    query.sort = column;
    query.descending = descending;
    query.limit = 256;
    std::size_t found = 0;
    for (auto _ : state) {
        found = TheLibrary().Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SortedSearch, name, "", SortColumn::Name, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, name_descending, "", SortColumn::Name, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, upper_tone, "", SortColumn::UpperTone, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, lower_tone, "", SortColumn::LowerTone, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, category, "", SortColumn::Category, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, word_by_name, "bell", SortColumn::Name, false)
    ->Unit(benchmark::kMillisecond);
// Every "bell" is a "GLASS BELL": by name the matches all sort late one way and early the other.
BENCHMARK_CAPTURE(SortedSearch, word_by_name_descending, "bell", SortColumn::Name, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, word_by_upper_tone, "bell", SortColumn::UpperTone, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, word_by_category_descending, "bell", SortColumn::Category, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, one_letter_by_name, "a", SortColumn::Name, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, rare_by_name, "pad 12345", SortColumn::Name, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, filter_by_category, "structure:5", SortColumn::Category, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, none_by_name, "zq", SortColumn::Name, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, rating_descending, "", SortColumn::Rating, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, rating, "", SortColumn::Rating, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, word_by_rating_descending, "bell", SortColumn::Rating, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedSearch, tag_by_rating_descending, "tag:warm", SortColumn::Rating, true)
    ->Unit(benchmark::kMillisecond);

// The first page of a common word sorted by a column after another program changed a sound:
// the column's ranks are built again from its index and stored, once.
void SortedSearchAfterChange(benchmark::State& state, SortColumn column) {
    SearchQuery query;
    query.text = "bell";
    query.sort = column;
    query.limit = 256;
    SqliteConnection other((Folder() / "library.sqlite").string(), SQLITE_OPEN_READWRITE);
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.Execute("UPDATE sounds SET name = name WHERE id = 1");
        state.ResumeTiming();
        found = TheLibrary().Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SortedSearchAfterChange, word_by_name, SortColumn::Name)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SortedSearchAfterChange, word_by_category, SortColumn::Category)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SortedSearchAfterChange, word_by_rating, SortColumn::Rating)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::unique_ptr<SimilarityIndex>& Index() {
    static std::unique_ptr<SimilarityIndex> index;
    return index;
}

// More Like This as the window first asks it: the vectors loaded, then one search. A search
// of a large library reads half of them on a second thread: the CPU column counts both.
void BM_MoreLikeThisFirstUse(benchmark::State& state) {
    for (auto _ : state) {
        Index() = std::make_unique<SimilarityIndex>();
        Index()->Load(TheLibrary());
        benchmark::DoNotOptimize(Index()->Nearest(1, 100));
    }
    state.counters["sounds"] = static_cast<double>(Index()->Size());
}
BENCHMARK(BM_MoreLikeThisFirstUse)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_MoreLikeThis(benchmark::State& state) {
    std::int64_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Index()->Nearest(id, 50));
        id = id % 1000 + 1;
    }
}
BENCHMARK(BM_MoreLikeThis)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The Details pane's "NN % like X" line: the one nearest sound.
void BM_NearestSound(benchmark::State& state) {
    std::int64_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Index()->Nearest(id, 1));
        id = id % 1000 + 1;
    }
}
BENCHMARK(BM_NearestSound)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Show Variants over the whole library: the shared bands, then the sounds that share one.
void BM_ShowVariants(benchmark::State& state) {
    std::size_t groups = 0;
    for (auto _ : state) {
        groups = FindVariantGroups(TheLibrary()).size();
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_ShowVariants)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("VEXAL_BENCH_DIR") == nullptr) {
        std::filesystem::remove_all(Folder());
    }
    return 0;
}
