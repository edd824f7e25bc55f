/*
 * Runs each D50 dialog between closing and reopening the engine, then has the commands recomputed
 * from the state that Open() left.
 */
#include "config/find_d50_command.h"

#include "config/find_d50_dialog.h"
#include "config/kept_original_offer.h"
#include "midi/midi_engine.h"

#include <QApplication>

void RunFindD50(QWidget* parent, const InstrumentReach& reach) {
    reach.engine.Close();
    RunFindD50Dialog(parent, reach.probes);
    reach.engine.Open();
    reach.commandsChanged();
}

void OfferKeptOriginalAtStart(const InstrumentReach& reach) {
    KeptOriginal kept = UserKeptOriginal();
    // With nothing kept, the engine is left as it is.
    if (!kept.Exists()) {
        return;
    }
    reach.engine.Close();
    OfferKeptOriginal(QApplication::activeWindow(), reach.probes, kept);
    reach.engine.Open();
    reach.commandsChanged();
}
