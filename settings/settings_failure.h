#pragma once
// How a failure of the settings store reaches the user, in a window and on the command line
// alike.

#include <QString>

enum class SettingsFailure {
    StoreUnusable, // the store cannot be opened, created or written
};

// The user's sentence for a failure of the settings store.
QString UserSentence(SettingsFailure failure);
