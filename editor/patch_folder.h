#pragma once
// Patch files are opened and saved in the last patch folder used.

#include "framework/file_dialogs.h"
#include "settings/settings.h"

inline constexpr FileDialogs::RememberedFolder kPatchFolder{&Settings::file_LastPatchDir,
                                                            &Settings::Set_file_LastPatchDir};
