#include "app/get_patch_command.h"

#include "app/instrument_keeper.h"
#include "app/temporary_patch_request.h"
#include "app/vexal_app.h"
#include "codec/patch_reply_receiver.h"
#include "framework/app_messages.h"
#include "midi/midi_engine.h"
#include "model/patch_record.h"
#include "resources/resource_ids.h"

#ifdef VEXAL_EDITOR_AVAILABLE
#include "editor/edit_d50_doc.h"
#endif

namespace {

// The D50 answers within a few hundred milliseconds at MIDI speed; two seconds of silence mean
// it never heard the request or does not answer it.
constexpr std::chrono::seconds kAnswerTime{2};

constexpr const char* kNoAnswerHint = "Check the MIDI input, the D50's MIDI channel (D50 Channel "
                                      "in Configuration) and that its exclusive reception is on.";

DocumentFrame* FrameOfPatch([[maybe_unused]] CEditD50Doc* document) {
#ifdef VEXAL_EDITOR_AVAILABLE
    return document ? document->Frame() : nullptr;
#else
    return nullptr;
#endif
}

void GetPatchFromD50(CVexalApp& app) {
    QWidget* parent = app.CommandWindow();
    const TemporaryPatchAnswer answer =
        RequestTemporaryPatch(app.Engine(), app.Receivers(), kAnswerTime);
    switch (answer.outcome) {
    case TemporaryPatchAnswer::Outcome::Whole: {
        // The patch a bank window played shows its bank and slot as tone names on the D50;
        // neither the window nor the library takes those for the patch's own.
        const d50::PatchData patch = app.Overlay().OwnNames(answer.patch);
        PatchRecord record;
        record.Load(patch.data());
        // Opened first: the patch is the user's whatever becomes of keeping it.
        CEditD50Doc* opened = app.OpenPatchFromRecord(record);
        ShowKeptNote(FrameOfPatch(opened), KeepFromInstrument(app, SnapshotKind::Patch, patch));
        return;
    }
    case TemporaryPatchAnswer::Outcome::Damaged:
        AppMessages::Warning(parent, QString::fromLatin1(d50::kDamagedAnswerText));
        return;
    case TemporaryPatchAnswer::Outcome::NoAnswer: {
        const QString text = QString::fromLatin1(d50::kNoAnswerText) + QLatin1Char('\n') +
                             QString::fromLatin1(kNoAnswerHint);
        AppMessages::WarningWithWayOut(parent, text, app.FindD50Offer());
        return;
    }
    }
}

} // namespace

void InstallGetPatchCommand(CVexalApp& app) {
    app.OnCommand(
        cmd::kGetPatch, [&app] { GetPatchFromD50(app); },
        [&app] {
            return app.PatchTemplate() != nullptr && app.Engine().IsInputOpen() &&
                   app.Engine().IsOutputOpen();
        });
}
