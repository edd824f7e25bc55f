#pragma once
// The window icon of a document kind: bank windows carry the bank icon and patch windows the
// patch icon, the same pictures the desktop shows for their files, so a user tells the two
// kinds of window apart in the task bar.

#include <QIcon>

// The icon for a template's resource number (res::kBankResource, res::kPatchResource); the
// program's own icon for any other.
QIcon KindIcon(int resource);
