/*
 * Picks the fixed wording by failure code.
 */
#include "settings/settings_failure.h"

QString UserSentence(SettingsFailure failure) {
    switch (failure) {
    case SettingsFailure::StoreUnusable:
        return QStringLiteral("Error Opening Registry Key!");
    }
    // Unmatched values give a null string.
    return {};
}
