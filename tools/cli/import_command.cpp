#include "codec/count_text.h"
#include "model/imported_bank.h"
#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/reader_report.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Each file in turn goes into the bank as the window's import places it: its internal-memory
// patches in their own slots, empty where damaged, and the rest in the slots still free. The
// reverb part is the first complete one a file holds. Files are read whole before anything is
// written, and an output that could not keep the result is refused first.
int RunImport(const CliArguments& arguments, CliStreams& streams) {
    const CliOutputFile output(arguments.outputFile, arguments.force, arguments.positional);
    PatchBank bank;
    bank.InitEmpty();
    TakenSlots taken{};
    std::vector<bool> damaged(kBankSlots, false);
    int placed = 0;
    int leftOver = 0;
    std::size_t faults = 0;
    QString reverbSource;
    // Each file's reverb part and where its patches went, to tell at the end which of them play
    // another program of a type 17-32 in the new bank than in their file.
    std::vector<std::pair<ReverbSource, std::vector<int>>> placedFrom;
    for (const QString& path : arguments.positional) {
        const d50::Contents contents = d50::Read(ReadInputFile(path, kLargestAnyLayoutFile));
        const ReaderReport report = DescribeContents(contents);
        faults += report.faults;
        streams.out << path.toStdString() << ": "
                    << CountText(static_cast<std::int64_t>(contents.PatchCount()), "patch",
                                 "patches")
                    << '\n';
        for (const std::string& line : report.lines) {
            if (line.rfind("damaged", 0) == 0 || line.rfind("not whole", 0) == 0 ||
                line.rfind("warning", 0) == 0) {
                streams.out << "  " << line << '\n';
            }
        }
        const PlacedContents placement = PlaceContents(contents, bank, taken);
        placedFrom.emplace_back(ReverbSourceOf(contents, path.toStdString()),
                                placement.placedSlots);
        placed += placement.patches;
        leftOver += placement.leftOver;
        for (int slot : placement.damagedSlots) {
            damaged[static_cast<std::size_t>(slot)] = true;
        }
        if (reverbSource.isEmpty() && PlaceReverb(contents, bank)) {
            reverbSource = path;
        }
    }
    if (placed == 0) {
        throw CliError(kExitRefused, "vexal-cli: the files hold no whole D50 patch");
    }
    output.Write(BankFileBytes(bank));
    streams.out << CountText(placed, "patch", "patches") << " placed in "
                << output.Path().toStdString() << '\n';
    std::vector<int> empty;
    for (int slot = 0; slot < kBankSlots; ++slot) {
        if (!taken[static_cast<std::size_t>(slot)] || damaged[static_cast<std::size_t>(slot)]) {
            empty.push_back(slot);
        }
    }
    if (!empty.empty()) {
        streams.out << "empty slots: " << SlotRunLabels(empty) << '\n';
    }
    if (leftOver > 0) {
        streams.out << "left over: " << CountText(leftOver, "patch", "patches")
                    << " (a bank holds 64)\n";
    }
    streams.out << "reverb part: "
                << (reverbSource.isEmpty() ? std::string("the factory one (no file holds a "
                                                         "complete one)")
                                           : "from " + reverbSource.toStdString())
                << '\n';
    for (const auto& [source, filled] : placedFrom) {
        const std::string warning = ReverbWarningOnMove(
            source, bank.reverb, PatchesAt(bank, filled), "in " + output.Path().toStdString());
        if (!warning.empty()) {
            streams.err << "vexal-cli: " << warning << '\n';
        }
    }
    return faults == 0 && leftOver == 0 ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kImportCommand = {
    "import",
    "FILE...",
    kOptionOutFile | kOptionForce,
    "gather the whole patches of D50 data in any layout into a new bank file",
    RunImport,
};
