// The opener names the document kinds, so it sits above the framework.
#include "opener/document_opener.h"
