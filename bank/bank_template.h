#pragma once
// The bank document kind (resource 128): CVexalDoc in a CVexalFrame with a CVexalView.

#include <memory>

class CVexalApp;
class DocumentTemplate;

std::unique_ptr<DocumentTemplate> MakeBankTemplate(CVexalApp& app);
