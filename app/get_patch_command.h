#pragma once
// Get Patch from D50 (32816), in the File menu of both window kinds: the D50's temporary patch
// opens in a new untitled patch window named after the patch, as a bank slot does. Enabled
// only while both MIDI devices are open and patch windows exist in this build.

class CVexalApp;

void InstallGetPatchCommand(CVexalApp& app);
