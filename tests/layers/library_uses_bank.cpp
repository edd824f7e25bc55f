// The library sits beside the documents and below every window: the library window uses it,
// never the other way round.
#include "library/library.h"
#include "bank/vexal_doc.h"
