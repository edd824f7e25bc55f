#include "app/get_patch_command.h"

#include "app/temporary_patch_request.h"
#ifdef VEXAL_CONFIG_AVAILABLE
#include "app/find_d50_command.h"
#endif
#include "app/vexal_app.h"
#include "codec/patch_reply_receiver.h"
#include "framework/app_messages.h"
#include "midi/midi_engine.h"
#include "model/patch_record.h"
#include "resources/resource_ids.h"

#include <QApplication>

namespace {

// The D50 answers within a few hundred milliseconds at MIDI speed; two seconds of silence mean
// it never heard the request or does not answer it.
constexpr std::chrono::seconds kAnswerTime{2};

constexpr const char* kNoAnswerHint = "Check the MIDI input, the D50's MIDI channel (D50 Channel "
                                      "in Configuration) and that its exclusive reception is on.";

void GetPatchFromD50(CVexalApp& app) {
    QWidget* parent = QApplication::activeWindow();
    const TemporaryPatchAnswer answer =
        RequestTemporaryPatch(app.Engine(), app.Receivers(), kAnswerTime);
    switch (answer.outcome) {
    case TemporaryPatchAnswer::Outcome::Whole: {
        PatchRecord record;
        record.Load(answer.patch.data());
        app.OpenPatchFromRecord(record);
        return;
    }
    case TemporaryPatchAnswer::Outcome::Damaged:
        AppMessages::Warning(parent, QString::fromLatin1(d50::kDamagedAnswerText));
        return;
    case TemporaryPatchAnswer::Outcome::NoAnswer: {
        const QString text = QString::fromLatin1(d50::kNoAnswerText) + QLatin1Char('\n') +
                             QString::fromLatin1(kNoAnswerHint);
#ifdef VEXAL_CONFIG_AVAILABLE
        if (CanFindD50()) {
            if (AppMessages::WarningOffering(parent, text, QStringLiteral("Find D50...")))
                RunFindD50(app);
            return;
        }
#endif
        AppMessages::Warning(parent, text);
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
