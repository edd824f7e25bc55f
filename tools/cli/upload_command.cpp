#include "codec/dt1_codec.h"
#include "codec/handshake_upload.h"
#include "model/factory_dump.h"
#include "model/upload_failure.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/progress_bar.h"

namespace {

// By the D50's handshake: WSD, each DAT after the ACK of the one before, EOD. The D50 must be
// in its handshake Bulk Load mode already. A stop throws with the packet and the patches that
// reached the instrument.
void UploadByHandshake(CliMidiSession& session, const BankImage& image, ProgressBar& bar) {
    MidiEngine& engine = session.Engine();
    if (engine.StartReceive(CliMidiSession::kTarget, dt1::kPacketSize,
                            MidiEngine::kReceiveUntilEnded) != 0) {
        throw MidiFailed(MidiFailure::InputStart);
    }
    d50::HandshakeUpload transfer(image, dt1::DeviceIdForChannel(Settings::midi_D50Channel()));
    engine.SendHandshake(transfer.Start(d50::HandshakeUpload::Clock::now()));
    session.Converse(transfer, [&] { bar.Show(transfer.Acknowledged()); });
    engine.AbandonReceive();
    bar.Finish();
    if (transfer.Current() != d50::HandshakeUpload::State::Done) {
        throw CliError(kExitMidi, "vexal-cli: " + DescribeUploadStop(transfer));
    }
}

// As the Upload dialog once Start is pressed: live edits suspended, the bank's image to
// SendBank, one step per WM_MIDI_PROGRESS, done at WM_MIDI_DONE (the engine has resumed the
// streaming by then). The D50 must be in bulk load mode already.
int RunUpload(const CliArguments& arguments, CliStreams& streams) {
    const QString& path = arguments.positional[0];
    const PatchBank bank = ReadBankFile(path);
    if (IsPlaceholderReverb(bank.reverb) && !arguments.replaceReverb) {
        throw CliError(kExitRefused,
                       "vexal-cli: the reverb part of " + path.toStdString() +
                           " is the built-in placeholder; uploading it overwrites the D50's "
                           "reverb types 17-32 (--replace-reverb sends it anyway)");
    }
    const BankImage image = bank.MakeImage();

    CliMidiSession session(arguments, CliMidiSession::Devices::Both);
    session.RequireOutput();
    session.RequireSettings();
    const bool byHandshake = CliMidiSession::UsesHandshake(arguments);
    if (byHandshake) {
        session.RequireInput(); // for the D50's answers
    }
    MidiEngine& engine = session.Engine();
    if (byHandshake) {
        ProgressBar bar(streams.err, static_cast<int>(dt1::kBankPacketCount));
        bar.Show(0);
        engine.SuspendStreaming();
        try {
            UploadByHandshake(session, image, bar);
        } catch (...) {
            engine.ResumeStreaming();
            throw;
        }
        engine.ResumeStreaming();
        streams.out << "Sent " << dt1::kBankPacketCount << " packets (" << dt1::kBankDumpSize
                    << " bytes) from " << path.toStdString() << " by handshake\n";
        return kExitOk;
    }
    engine.SuspendStreaming();
    if (engine.SendBank(CliMidiSession::kTarget, image) != 0) {
        engine.ResumeStreaming();
        throw CliError(kExitMidi, "vexal-cli: the MIDI output is busy and refused the bank");
    }

    ProgressBar bar(streams.err, static_cast<int>(dt1::kBankPacketCount));
    bar.Show(0);
    int sent = 0;
    const bool done = session.AwaitChain([&](int packets) { bar.Show(sent = packets); });
    bar.Finish();
    if (!done) {
        throw CliError(kExitMidi, "vexal-cli: the upload stopped after " + std::to_string(sent) +
                                      " of 136 packets");
    }
    streams.out << "Sent " << sent << " packets (" << dt1::kBankDumpSize << " bytes) from "
                << path.toStdString() << "\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kUploadCommand = {
    "upload",
    "BANKFILE",
    kOptionIn | kOptionOut | kOptionReplaceReverb | kOptionHandshake,
    "send a bank file to the D50 in bulk load mode",
    RunUpload,
};
