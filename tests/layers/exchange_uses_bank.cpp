// The exchange formats sit below every window that offers them: the bank list, the patch tree
// and the Library window all use them, so none of them may be used in turn.
#include "bank/vexal_view.h"
#include "exchange/exchange_mime.h"
