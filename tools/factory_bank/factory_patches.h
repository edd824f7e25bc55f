#pragma once

#include "tools/factory_bank/patch_spec.h"

#include <span>

// The 64 patches of the built-in bank, slot 11 first.
std::span<const PatchSpec> FactoryPatches();
