// The library sits beside the documents and below every window: the library window uses it,
// never the other way round.
#include "bank/vexal_doc.h"
#include "library/library.h"
