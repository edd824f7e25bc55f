// The bank document announces its changes; it never reaches for the list that shows them.
#include "bank/vexal_doc.h"
#include "bank/vexal_view.h"
