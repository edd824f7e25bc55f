#include "opener/document_opener.h"

// Out of line, so that the interface's type information lives in one library.
DocumentOpener::~DocumentOpener() = default;

CVexalDoc* DocumentOpener::OpenNewBank(const QString& title, const PatchBank& bank) {
    return OpenKeptBank(title, bank);
}
