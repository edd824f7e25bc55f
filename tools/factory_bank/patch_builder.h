#pragma once

#include "model/param_catalogue.h"
#include "model/patch_record.h"
#include "tools/factory_bank/factory_patch.h"

#include <array>
#include <cstdint>

// Expands one row of the factory table into the 448 bytes of a patch. Every value goes through
// PatchWriter, so it lands in range for its catalogue row or the build stops; the bytes that
// no catalogue row describes stay 0. Throws FactoryBankError.
d50::PatchData BuildPatch(const FactoryPatch& patch, const ParamCatalogue& catalogue);
