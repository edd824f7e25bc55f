#include "codec/bank_dump_receiver.h"
#include "codec/count_text.h"
#include "codec/dt1_codec.h"
#include "codec/handshake_download.h"
#include "codec/program_memory_read.h"
#include "model/dump_failure.h"
#include "model/factory_dump.h"
#include "model/slot_number.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/progress_bar.h"
#include "tools/cli/signal_cancel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPacketCount = static_cast<int>(dt1::kBankPacketCount);

// A bank of the patches that arrived whole; the others stay empty and the reverb part is the
// factory one, as the dump broke off before its own.
std::vector<std::uint8_t> IntactBank(const d50::BankDumpReceiver& receiver) {
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    dt1::ParseDump(receiver.Dump().data(), dt1::kBankDumpSize, image.data());
    PatchBank bank;
    bank.InitEmpty();
    for (int slot : receiver.IntactSlots()) {
        bank.At(slot).Load(image.data() + static_cast<std::size_t>(slot) * kPatchSize);
    }
    return BankFileBytes(bank);
}

// The one-way dump: the D50 sends, the receive only listens. Ends when the dump is whole,
// refused, or --timeout passed; the text says why it ended early.
std::string ReceiveOneWay(const CliArguments& options, CliMidiSession& session,
                          d50::BankDumpReceiver& receiver, ProgressBar& bar) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds.value_or(0));
    while (!receiver.IsComplete() && !receiver.HasFailed()) {
        const auto wait =
            options.timeoutSeconds
                ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                : std::chrono::milliseconds(1000);
        const auto message = session.Next(std::max(wait, std::chrono::milliseconds(0)));
        if (!message) {
            if (options.timeoutSeconds && Clock::now() >= deadline) {
                return "vexal-cli: no complete bulk dump within " +
                       CountText(*options.timeoutSeconds, "second", "seconds") + " (" +
                       std::to_string(receiver.Packets()) + " of 136 packets)";
            }
            continue;
        }
        if (message->message == WM_MIDI_PROGRESS) {
            receiver.Take(session.Engine().ReceivedBuffer(message->wParam));
            bar.Show(receiver.Packets());
        }
    }
    return {};
}

// As Read Memory from D50: each slot selected by a program change and read back, the D50 put
// back at the end, on a stop and on Ctrl+C. The bank file holds the 64 patches and the built-in
// placeholder for the reverb part, which cannot be read this way. A stop writes nothing.
int RunReadByProgram(const CliArguments& options, CliStreams& streams) {
    // Each answer is asked for and checked: there is no dump to keep part of, no handshake.
    if (options.handshake || options.keepIntact || options.timeoutSeconds) {
        throw CliError(kExitRefused, "vexal-cli: --by-program takes neither --handshake, "
                                     "--keep-intact nor --timeout");
    }
    const CliOutputFile output(options.positional[0], options.force);
    CliMidiSession session(options, CliMidiSession::Devices::Both);
    session.RequireInput();
    session.RequireOutput();
    session.RequireSettings();
    MidiEngine& engine = session.Engine();
    if (engine.StartReceive(CliMidiSession::kTarget, dt1::kPacketSize,
                            MidiEngine::kReceiveUntilEnded) != 0) {
        throw MidiFailed(MidiFailure::InputStart);
    }
    engine.SuspendStreaming();

    using Read = d50::ProgramMemoryRead;
    Read read;
    std::atomic<bool> cancelled = false;
    const SignalCancel onSignal([&cancelled] { cancelled = true; });
    auto carry = [&engine](const Read::Step& step) {
        if (step.programChange >= 0) {
            engine.SendProgramChange(step.programChange);
        }
        if (step.request) {
            engine.RequestData(dt1::kTemporaryPatchAddress, kPatchSize);
        }
        if (step.writeBack) {
            engine.Send(kNoReceiver, step.writeBack->data(), step.writeBack->size(),
                        dt1::kTemporaryPatchAddress);
        }
    };
    streams.err << "Reading the D50's 64 patches by program changes on channel "
                << Settings::midi_D50Channel() << "; the reverb part cannot be read this way.\n";
    ProgressBar bar(streams.err, kBankSlots);
    bar.Show(0);
    carry(read.Start(Read::Clock::now()));
    while (read.IsRunning()) {
        if (cancelled) {
            carry(read.Cancel());
            break;
        }
        const auto message = session.Next(CliMidiSession::kHandshakeTick);
        if (message && message->message == WM_MIDI_PROGRESS) {
            carry(read.Take(engine.ReceivedBuffer(message->wParam), Read::Clock::now()));
            bar.Show(read.SlotsRead());
        }
        carry(read.Tick(Read::Clock::now()));
    }
    engine.AbandonReceive();
    bar.Finish();
    // The write-back must be on the wire before the session closes the output; 448 bytes take
    // about 150 ms, a long packet delay a little more.
    const auto sentBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine.IsSendBusy() && std::chrono::steady_clock::now() < sentBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine.ResumeStreaming();

    const std::string putBack = read.TouchedTheD50() ? " The D50's patch was put back." : "";
    if (read.Current() == Read::State::Cancelled) {
        throw CliError(kExitFaults, "vexal-cli: cancelled." + putBack + " Nothing was written.");
    }
    if (read.Current() != Read::State::Complete) {
        const std::string why =
            read.NeverAnswered() ? std::string(d50::kNoAnswerText) : read.StopReason() + putBack;
        throw CliError(kExitFaults, "vexal-cli: " + why + " Nothing was written.");
    }
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    std::copy(read.Patches().begin(), read.Patches().end(), image.begin());
    const std::span<const std::uint8_t> reverb = PlaceholderReverb();
    std::copy(reverb.begin(), reverb.end(), image.begin() + kReverbOffset);
    PatchBank bank;
    bank.LoadImage(image);
    output.Write(BankFileBytes(bank));
    streams.out << "Read 64 patches by program changes into " << output.Path().toStdString()
                << " (the reverb part is the built-in placeholder)"
                << (read.RestoredProgram() >= 0
                        ? "; the D50 is back on patch " + SlotLabel(read.RestoredProgram())
                        : "; the D50's edited patch was written back")
                << "\n";
    return kExitOk;
}

// As the Download dialog: each packet is taken only where the dump puts it, and the dump is
// kept only when whole. A refused packet, a stopped handshake or a timeout ends the run with 1
// and writes nothing, or, with --keep-intact, a bank of the patches that arrived whole.
// Everything that could keep the dump from its file is settled before the receive is armed:
// the D50 sends a dump once, on the user's button presses.
int RunDownload(const CliArguments& options, CliStreams& streams) {
    if (options.byProgram) {
        return RunReadByProgram(options, streams);
    }
    const CliOutputFile output(options.positional[0], options.force);

    CliMidiSession session(options, CliMidiSession::Devices::Both);
    session.RequireInput();
    session.RequireSettings();
    const bool byHandshake = CliMidiSession::UsesHandshake(options);
    if (byHandshake) {
        session.RequireOutput(); // for the request and the acknowledgements
    }
    MidiEngine& engine = session.Engine();
    if (engine.StartReceive(CliMidiSession::kTarget, dt1::kPacketSize,
                            MidiEngine::kReceiveUntilEnded) != 0) {
        throw MidiFailed(MidiFailure::InputStart);
    }

    ProgressBar bar(streams.err, kPacketCount);
    std::string problem;
    // Either way the packets end up in a receiver of the same rules.
    d50::BankDumpReceiver oneWay;
    std::optional<d50::HandshakeDownload> transfer;
    if (byHandshake) {
        streams.err << "Requesting the D50's memory by handshake: the D50 must be in its "
                       "handshake Bulk Dump mode (while holding [DATA TRANSFER], push "
                       "[KEY MODE]).\n";
        bar.Show(0);
        transfer.emplace(dt1::DeviceIdForChannel(Settings::midi_D50Channel()));
        engine.SendHandshake(transfer->Request(d50::HandshakeDownload::Clock::now()));
        session.Converse(*transfer, [&] { bar.Show(transfer->Dump().Packets()); });
    } else {
        streams.err << "Waiting for the D50's bulk dump: while holding [DATA TRANSFER], push "
                       "[KEY MODE], then push [ENTER].\n";
        bar.Show(0);
        problem = ReceiveOneWay(options, session, oneWay, bar);
    }
    engine.AbandonReceive();
    bar.Finish();
    const d50::BankDumpReceiver& receiver = transfer ? transfer->Dump() : oneWay;
    if (receiver.HasFailed()) {
        problem = "vexal-cli: " + DescribeDumpFailure(receiver);
    }
    if (!problem.empty()) {
        if (!options.keepIntact || receiver.IntactSlots().empty()) {
            throw CliError(kExitFaults, problem + (receiver.HasFailed() ? " Nothing was written."
                                                                        : "; nothing written"));
        }
        output.Write(IntactBank(receiver));
        streams.err << problem << '\n';
        streams.out << "Kept "
                    << CountText(static_cast<std::int64_t>(receiver.IntactSlots().size()),
                                 "whole patch", "whole patches")
                    << " in " << output.Path().toStdString() << "\n";
        return kExitFaults;
    }
    output.Write(receiver.Dump());
    streams.out << "Received " << receiver.Packets() << " packets (" << dt1::kBankDumpSize
                << " bytes) into " << output.Path().toStdString()
                << (byHandshake ? " by handshake\n" : "\n");
    return kExitOk;
}

} // namespace

extern const CliCommand kDownloadCommand = {
    "download",
    "OUTFILE",
    kOptionIn | kOptionOut | kOptionTimeout | kOptionForce | kOptionKeepIntact | kOptionHandshake |
        kOptionByProgram,
    "receive the D50's bulk dump into a bank file (--by-program: read its 64 patches by program "
    "changes, without its front panel)",
    RunDownload,
};
