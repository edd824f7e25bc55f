// The framework sits below the document kinds built on it.
#include "bank/vexal_doc.h"
#include "framework/document.h"
