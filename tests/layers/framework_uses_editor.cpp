// The framework sits below every document kind, the patch document as much as the bank's.
#include "editor/edit_d50_doc.h"
#include "framework/document.h"
