#include "app/find_d50_command.h"

#include "app/midi_backend_factory.h"
#include "app/vexal_app.h"
#include "config/find_d50_dialog.h"
#include "config/kept_original_offer.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"

bool CanFindD50() {
    return static_cast<bool>(ProbeBackendFactory());
}

void RunFindD50(CVexalApp& app) {
    // The search holds every port itself; ours stay closed until it is over, so that no
    // streamed packet or note of ours mixes with its requests.
    app.Engine().Close();
    RunFindD50Dialog(app.CommandWindow(), ProbeBackendFactory());
    app.Engine().Open();
    app.UpdateAllCommandUI();
}

void OfferKeptOriginalAtStart(CVexalApp& app) {
    KeptOriginal kept = UserKeptOriginal();
    if (!kept.Exists())
        return;
    app.Engine().Close();
    OfferKeptOriginal(QApplication::activeWindow(), ProbeBackendFactory(), kept);
    app.Engine().Open();
    app.UpdateAllCommandUI();
}

void InstallFindD50Command(CVexalApp& app) {
    app.OnCommand(
        cmd::kFindD50, [&app] { RunFindD50(app); }, [] { return CanFindD50(); });
}
