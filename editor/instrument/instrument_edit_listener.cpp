/*
 * Turns the packets waiting in the engine into at most one edit of the target document per call.
 * The constructor registers a receiver whose message leads to TakeArrived, which lays the packets
 * over a copy of the patch, compares the result with the document and hands over the touched range
 * with a burst session number. The session number and the time of the last arrival are kept
 * between calls, and they decide whether the next delivery continues the same undo step.
 */
#include "editor/instrument/instrument_edit_listener.h"

#include "codec/dt1_codec.h"
#include "codec/dt1_packet.h"
#include "editor/edit_d50_doc.h"
#include "editor/param_step_text.h"
#include "editor/patch_edit_command.h"
#include "framework/document_frame.h"
#include "midi/midi_engine.h"
#include "midi/receiver_registration.h"

#include <algorithm>

// The engine is given the handle only after the receiver exists, so a message can reach the lambda
// as soon as the target is set.
InstrumentEditListener::InstrumentEditListener(MidiEngine& engine, ReceiverRegistry& receivers,
                                               TargetDocument target)
    : m_engine(engine), m_target(std::move(target)),
      m_receiver(std::make_unique<ReceiverRegistration>(receivers, [this](int message, int) {
          if (message == WM_INSTRUMENT_DATA) {
              TakeArrived();
          }
      })) {
    m_engine.SetInstrumentDataTarget(m_receiver->Handle());
}

// The target is cleared only while it is still this object's handle, so a listener that has since
// taken over keeps receiving.
InstrumentEditListener::~InstrumentEditListener() {
    if (m_engine.InstrumentDataTarget() == m_receiver->Handle()) {
        m_engine.SetInstrumentDataTarget(kNoReceiver);
    }
}

void InstrumentEditListener::TakeArrived() {
    // Taken before the document is looked up, so packets that arrive with no patch window are
    // dropped and not applied later to a window opened afterwards.
    const auto packets = m_engine.TakeInstrumentData();
    CEditD50Doc* document = m_target ? m_target() : nullptr;
    if (!document || packets.empty()) {
        return;
    }

    // Every packet of this delivery onto the window's patch; a patch chosen on the D50's panel
    // is two packets, usually taken together.
    d50::PatchData after = document->Bytes();
    // The range starts inverted, so the first stored byte sets both ends. Writes at offsets 10 to
    // 11 and at 20 give first 10 and end 21; offsets 12 to 19 still hold the document's own bytes.
    int first = static_cast<int>(kPatchSize);
    int end = 0;
    int refused = 0;
    for (const auto& message : packets) {
        const dt1::ParsedPacket parsed = dt1::ParsePacket(message);
        if (parsed.fault != dt1::PacketFault::None) {
            ++refused;
            continue;
        }
        const dt1::Packet& packet = parsed.packet;
        for (std::size_t i = 0; i < packet.data.size(); ++i) {
            const std::uint32_t at = packet.address + static_cast<std::uint32_t>(i);
            // Addresses rise through a packet, so once one is past the patch the rest are too. The
            // bytes already stored from this packet stay.
            if (at >= dt1::kTemporaryPatchAddress + kPatchSize) {
                break;
            }
            const int index = static_cast<int>(at - dt1::kTemporaryPatchAddress);
            after[static_cast<std::size_t>(index)] = packet.data[i];
            first = std::min(first, index);
            end = std::max(end, index + 1);
        }
    }
    DocumentFrame* frame = document->Frame();
    if (refused > 0 && frame) {
        frame->SetMessageText(QStringLiteral("An edit from the D50 arrived damaged and was not "
                                             "taken."));
    }
    // Still inverted when no packet was readable or none had a byte for the patch.
    if (first >= end) {
        return;
    }
    // Checked before the burst state changes, so an edit turned away here neither starts nor
    // prolongs a burst.
    if (document->IsComparing()) {
        if (frame) {
            frame->SetMessageText(QStringLiteral("An edit from the D50 was not taken while "
                                                 "Compare is on."));
        }
        return;
    }

    const Clock::time_point now = m_clock();
    // The gap runs from the previous arrival, not from the start of the burst: arrivals at 0, 400
    // and 800 ms share a session, and one at 1301 ms gets a new one. Another document always gets
    // a new session.
    if (m_burstDocument != document || now - m_lastArrival > kBurstGap) {
        m_burstDocument = document;
        m_burstSession = PatchEditCommand::NewSession();
    }
    // Set before the values are compared, so a packet that repeats the present values still keeps
    // the burst going.
    m_lastArrival = now;

    // Named by the parameter when the D50 changed one; a whole patch is "Patch from the D50".
    int changedFirst = -1;
    int changedCount = 0;
    for (int i = first; i < end; ++i) {
        if (after[static_cast<std::size_t>(i)] != document->Bytes()[static_cast<std::size_t>(i)]) {
            if (changedFirst < 0) {
                changedFirst = i;
            }
            ++changedCount;
        }
    }
    // Bytes equal to what the document holds leave no empty step in the undo history.
    if (changedCount == 0) {
        return;
    }
    const QString what =
        changedCount == 1 ? ParamStepText(changedFirst) : QStringLiteral("Patch from the D50");
    const QString stepText = changedCount == 1 ? QStringLiteral("%1 on the D50").arg(what) : what;
    document->TakeInstrumentEdit(
        stepText, first,
        std::span<const std::uint8_t>(after).subspan(static_cast<std::size_t>(first),
                                                     static_cast<std::size_t>(end - first)),
        m_burstSession);
    if (frame) {
        frame->SetMessageText(
            changedCount == 1 ? QStringLiteral("Edited on the D50: %1").arg(what)
                              : QStringLiteral("Edited on the D50: %1 values").arg(changedCount));
    }
}
