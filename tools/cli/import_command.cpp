#include "model/imported_bank.h"
#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/reader_report.h"

#include <algorithm>

namespace {

// The patches of every file in turn fill the bank from slot 11; the reverb part is the first
// complete one a file holds. Files are read whole before anything is written, and an output
// that could not keep the result is refused first.
int RunImport(const CliArguments& arguments, CliStreams& streams) {
    const CliOutputFile output(arguments.outputFile, arguments.force, arguments.positional);
    PatchBank bank;
    bank.InitEmpty();
    int placed = 0;
    int leftOver = 0;
    std::size_t faults = 0;
    QString reverbSource;
    for (const QString& path : arguments.positional) {
        const d50::Contents contents = d50::Read(ReadInputFile(path, kLargestAnyLayoutFile));
        const std::vector<d50::PatchData> patches = WholePatches(contents);
        const ReaderReport report = DescribeContents(contents);
        faults += report.faults;
        streams.out << path.toStdString() << ": " << patches.size() << " patches\n";
        for (const std::string& line : report.lines)
            if (line.rfind("damaged", 0) == 0 || line.rfind("not whole", 0) == 0)
                streams.out << "  " << line << '\n';
        for (const d50::PatchData& patch : patches) {
            if (placed == kBankSlots) {
                ++leftOver;
                continue;
            }
            bank.At(placed++).Load(patch.data());
        }
        if (reverbSource.isEmpty() && contents.reverbComplete) {
            std::copy_n(contents.internal.begin() + d50::kReverbStart, kReverbSize,
                        bank.reverb.begin());
            reverbSource = path;
        }
    }
    if (placed == 0)
        throw CliError(kExitRefused, "vexal-cli: the files hold no whole D50 patch");
    output.Write(BankFileBytes(bank));
    streams.out << placed << " patches in slots 11-" << SlotLabel(placed - 1) << " of "
                << output.Path().toStdString() << '\n';
    if (leftOver > 0)
        streams.out << "left over: " << leftOver << " patches (a bank holds 64)\n";
    streams.out << "reverb part: "
                << (reverbSource.isEmpty() ? std::string("the factory one (no file holds a "
                                                         "complete one)")
                                           : "from " + reverbSource.toStdString())
                << '\n';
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
