#pragma once
// The Find D50 command of both window kinds, and the same search offered where the D50 did not
// answer.

class CVexalApp;

void InstallFindD50Command(CVexalApp& app);

// Whether this run has MIDI ports to search (not the loopback's simulated D50).
bool CanFindD50();

// The Find D50 dialog over the active window; MIDI is reopened on what the settings name
// afterwards, a D50 applied or not.
void RunFindD50(CVexalApp& app);

// At start-up, with a Test Transfers that never ended: offers to write the D50's patch from
// before it back, with our own ports closed meanwhile.
void OfferKeptOriginalAtStart(CVexalApp& app);
