#pragma once

#include "tools/factory_bank/factory_patch.h"

#include <span>

// The 64 patches of the built-in bank, slot 11 first.
std::span<const FactoryPatch> FactoryPatches();
