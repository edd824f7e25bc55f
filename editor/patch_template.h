#pragma once
// The patch document kind (resource 129): CEditD50Doc in a CEditD50Frame with a CEditD50View.
// Registered before the bank kind, so that a file whose extension matches neither opens as a
// patch; also tells the application how a bank slot becomes a patch window.

class CVexalApp;

void RegisterPatchTemplate(CVexalApp& app);
