#pragma once
// The file type lists of the bank file dialogs, built from the file_ settings at the moment of
// use, in the "Name|patterns|...||" form of FileDialogRequest.

#include <QString>

// "Default Type (*.d50)|*.d50|All Patchbank Types (*.d50;*.syx)|*.d50;*.syx|All Files (*.*)|*.*||"
// with the default settings.
QString BuildOpenFilter();

// "Default Type (*.d50)|*.d50||" with the default settings; "||" when file_DefExt is empty.
QString BuildSaveFilter();
