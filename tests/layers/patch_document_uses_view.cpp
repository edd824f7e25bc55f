// The patch document announces its changes; it never reaches for the tree that shows them.
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
