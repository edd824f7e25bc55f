#include "app/connect_on_first_start.h"

#include "app/midi_backend_factory.h"
#include "app/vexal_app.h"
#include "config/configuration_dialog.h"
#include "config/connect_d50_dialog.h"
#include "config/find_d50_dialog.h"
#include "midi/midi_engine.h"
#include "settings/settings.h"

#include <QApplication>

namespace {

bool Connected() {
    return Settings::midi_PortsChosen() || Settings::midi_Simulated();
}

} // namespace

void ConnectOnFirstStart(CVexalApp& app) {
    const D50Finder::BackendFactory probes = ProbeBackendFactory();
    while (!Connected()) {
        QWidget* parent = QApplication::activeWindow();
        ConnectD50Dialog dialog(static_cast<bool>(probes), parent);
        dialog.exec();
        switch (dialog.Chosen()) {
        case ConnectD50Dialog::Choice::None:
            return;
        case ConnectD50Dialog::Choice::FindD50:
            // MIDI is still closed, as the search needs it.
            RunFindD50Dialog(parent, probes);
            break;
        case ConnectD50Dialog::Choice::ChoosePorts:
            RunConfigurationDialog(parent, app.Engine(), app.Backend(), app.Receivers(), probes);
            break;
        case ConnectD50Dialog::Choice::WorkWithout:
            Settings::Set_midi_Simulated(true);
            break;
        }
    }
    app.Engine().Close();
    app.Engine().Open();
    app.UpdateAllCommandUI();
}
