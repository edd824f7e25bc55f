/*
 * Repeats the welcome dialog and the way on chosen there until the settings name ports or the
 * simulation, then opens MIDI on them.
 */
#include "config/connect_on_first_start.h"

#include "config/configuration_dialog.h"
#include "config/connect_d50_dialog.h"
#include "config/find_d50_command.h"
#include "config/find_d50_dialog.h"
#include "midi/midi_engine.h"
#include "settings/settings.h"

#include <QApplication>

namespace {

bool Connected() {
    return Settings::midi_PortsChosen() || Settings::midi_Simulated();
}

} // namespace

void ConnectOnFirstStart(const InstrumentReach& reach) {
    // The settings decide, not the dialogs' results: a search or Configuration closed without
    // storing ports leads back to the question. With a connection already stored the loop is
    // skipped and MIDI is just reopened.
    while (!Connected()) {
        QWidget* parent = QApplication::activeWindow();
        ConnectD50Dialog dialog(static_cast<bool>(reach.probes), parent);
        dialog.exec();
        switch (dialog.Chosen()) {
        case ConnectD50Dialog::Choice::None:
            return;
        case ConnectD50Dialog::Choice::FindD50:
            // MIDI is still closed, as the search needs it.
            RunFindD50Dialog(parent, reach.probes);
            break;
        case ConnectD50Dialog::Choice::ChoosePorts:
            RunConfigurationDialog(parent, reach.engine, reach.backend, reach.receivers,
                                   reach.probes);
            break;
        case ConnectD50Dialog::Choice::WorkWithout:
            Settings::Set_midi_Simulated(true);
            break;
        }
    }
    // Closed first, since the MIDI page may have opened the engine already.
    reach.engine.Close();
    reach.engine.Open();
    reach.commandsChanged();
}
