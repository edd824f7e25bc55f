// The framework sits below the document kinds built on it.
#include "app/framework/document.h"
#include "bank/vexal_doc.h"
