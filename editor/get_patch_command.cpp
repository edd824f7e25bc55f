#include "editor/get_patch_command.h"

#include "codec/patch_reply_receiver.h"
#include "editor/edit_d50_doc.h"
#include "editor/temporary_patch_request.h"
#include "framework/framework_host.h"
#include "midi/midi_engine.h"
#include "model/patch_record.h"
#include "model/tone_name_overlay.h"
#include "opener/document_opener.h"
#include "resources/resource_ids.h"

namespace {

// The D50 answers within a few hundred milliseconds at MIDI speed; two seconds of silence mean
// it never heard the request or does not answer it.
constexpr std::chrono::seconds kAnswerTime{2};

constexpr const char* kNoAnswerHint = "Check the MIDI input, the D50's MIDI channel (D50 Channel "
                                      "in Configuration) and that its exclusive reception is on.";

void GetPatchFromD50(QWidget* parent, const GetPatchServices& services) {
    const TemporaryPatchAnswer answer =
        RequestTemporaryPatch(services.engine, services.receivers, kAnswerTime);
    switch (answer.outcome) {
    case TemporaryPatchAnswer::Outcome::Whole: {
        // The patch a bank window played shows its bank and slot as tone names on the D50;
        // neither the window nor the library takes those for the patch's own.
        const d50::PatchData patch = services.overlay.OwnNames(answer.patch);
        PatchRecord record;
        record.Load(patch.data());
        // Opened first: the patch is the user's whatever becomes of keeping it.
        CEditD50Doc* opened = services.opener.OpenPatchFromRecord(record);
        if (services.keep) {
            services.keep(patch, opened ? opened->Frame() : nullptr);
        }
        return;
    }
    case TemporaryPatchAnswer::Outcome::Damaged:
        AppMessages::Warning(parent, QString::fromLatin1(d50::kDamagedAnswerText));
        return;
    case TemporaryPatchAnswer::Outcome::NoAnswer: {
        const QString text = QString::fromLatin1(d50::kNoAnswerText) + QLatin1Char('\n') +
                             QString::fromLatin1(kNoAnswerHint);
        AppMessages::WarningWithWayOut(parent, text, services.findD50);
        return;
    }
    }
}

} // namespace

void InstallGetPatchCommand(FrameworkHost& host, const GetPatchServices& services) {
    host.OnCommand(
        cmd::kGetPatch, [&host, services] { GetPatchFromD50(host.CommandWindow(), services); },
        [&engine = services.engine] { return engine.IsInputOpen() && engine.IsOutputOpen(); });
}
