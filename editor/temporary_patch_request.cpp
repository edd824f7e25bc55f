#include "editor/temporary_patch_request.h"

#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "codec/patch_reply_receiver.h"
#include "midi/midi_engine.h"
#include "midi/receiver_registration.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

TemporaryPatchAnswer RequestTemporaryPatch(MidiEngine& engine, ReceiverRegistry& receivers,
                                           std::chrono::milliseconds timeout) {
    using State = d50::PatchReplyReceiver::State;
    d50::PatchReplyReceiver reply;
    QEventLoop loop;
    const ReceiverRegistration registration(receivers, [&](int message, int wParam) {
        if (message == WM_MIDI_PROGRESS &&
            reply.Take(engine.ReceivedBuffer(wParam)) != State::Waiting) {
            loop.quit();
        }
    });
    // Armed before the request goes out: the answer follows it within milliseconds.
    if (engine.StartReceive(registration.Handle(), dt1::kPacketSize,
                            MidiEngine::kReceiveUntilEnded) != 0) {
        return {};
    }
    if (engine.RequestData(dt1::kTemporaryPatchAddress, kPatchSize) == 0) {
        QTimer::singleShot(timeout, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
    }
    // A later Download or Get Patch must find the input free, and a late answer must reach
    // nobody.
    engine.AbandonReceive();

    switch (reply.Current()) {
    case State::Whole:
        return {TemporaryPatchAnswer::Outcome::Whole, reply.Patch()};
    case State::Damaged:
        return {TemporaryPatchAnswer::Outcome::Damaged, {}};
    case State::Waiting:
        break;
    }
    return {};
}
