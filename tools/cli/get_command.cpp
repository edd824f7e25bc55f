#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "codec/patch_reply_receiver.h"
#include "model/patch_record.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/cli_output_file.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// The D50 answers within a few hundred milliseconds at MIDI speed.
constexpr int kDefaultTimeoutSeconds = 2;

constexpr const char* kNoAnswerHint = "Check the MIDI input, the D50's MIDI channel "
                                      "(midi_D50Channel) and that its exclusive reception is on.";

using State = d50::PatchReplyReceiver::State;

// Asks for the temporary patch (RQ1 for 00-00-00, 448 bytes) and takes the answer by address,
// as Get Patch in the editor does, until it is whole, damaged or the time is up.
State ReceiveAnswer(CliMidiSession& session, std::chrono::seconds timeout,
                    d50::PatchReplyReceiver& reply) {
    MidiEngine& engine = session.Engine();
    if (engine.StartReceive(CliMidiSession::kTarget, dt1::kPacketSize,
                            MidiEngine::kReceiveUntilEnded) != 0) {
        throw MidiFailed(MidiFailure::InputStart);
    }
    if (engine.RequestData(dt1::kTemporaryPatchAddress, kPatchSize) != 0) {
        engine.AbandonReceive();
        throw MidiFailed(MidiFailure::OutputOpen);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (reply.Current() == State::Waiting) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds(0)) {
            break;
        }
        const auto message = session.Next(left);
        if (!message) {
            break;
        }
        if (message->message == WM_MIDI_PROGRESS) {
            reply.Take(engine.ReceivedBuffer(message->wParam));
        }
    }
    engine.AbandonReceive();
    return reply.Current();
}

// The file is claimed before the request goes out, so an answer is never received only to be
// lost; nothing is written unless the whole patch arrived.
int RunGet(const CliArguments& options, CliStreams& streams) {
    const CliOutputFile output(options.positional[0], options.force);

    CliMidiSession session(options, CliMidiSession::Devices::Both);
    session.RequireOutput();
    session.RequireInput();
    session.RequireSettings();
    d50::PatchReplyReceiver reply;
    const auto timeout =
        std::chrono::seconds(options.timeoutSeconds.value_or(kDefaultTimeoutSeconds));
    switch (ReceiveAnswer(session, timeout, reply)) {
    case State::Waiting:
        throw CliError(kExitFaults, std::string("vexal-cli: ") + d50::kNoAnswerText + '\n' +
                                        kNoAnswerHint + " Nothing was written.");
    case State::Damaged:
        throw CliError(kExitFaults, std::string("vexal-cli: ") + d50::kDamagedAnswerText +
                                        " Nothing was written.");
    case State::Whole:
        break;
    }
    output.Write(PatchFileBytes(reply.Patch().data()));
    PatchRecord record;
    record.Load(reply.Patch().data());
    std::string name = record.PatchName();
    name.erase(name.find_last_not_of(' ') + 1);
    streams.out << "Received the D50's patch " << (name.empty() ? "" : "\"" + name + "\" ")
                << "into " << output.Path().toStdString() << "\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kGetCommand = {
    "get",
    "OUT.p50",
    kOptionIn | kOptionOut | kOptionTimeout | kOptionForce,
    "receive the D50's current patch (its temporary patch) into a patch file",
    RunGet,
};
