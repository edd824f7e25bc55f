#pragma once
// The bank document kind (resource 128): CVexalDoc in a CVexalFrame with a CVexalView.

#include <memory>

class DocumentTemplate;
struct BankServices;

std::unique_ptr<DocumentTemplate> MakeBankTemplate(const BankServices& services);
