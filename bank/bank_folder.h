#pragma once
// Bank files are opened and saved in the last bank folder used.

#include "framework/file_dialogs.h"
#include "settings/settings.h"

inline constexpr FileDialogs::RememberedFolder kBankFolder{&Settings::file_LastDir,
                                                           &Settings::Set_file_LastDir};
