#include "bank/bank_filters.h"

#include "settings/settings.h"

namespace {

constexpr int kExtensionSlots = 5;

// "Default Type (*.E)|*.E" for the default extension E, or nothing without one.
QString DefaultTypeEntry() {
    const QString ext = Settings::file_DefExt();
    if (ext.isEmpty()) {
        return QString();
    }
    return QStringLiteral("Default Type (*.%1)|*.%1").arg(ext);
}

} // namespace

QString BuildOpenFilter() {
    QString filter = DefaultTypeEntry();
    filter += QStringLiteral("|All Patchbank Types (");
    QString list;
    for (int slot = 1; slot <= kExtensionSlots; ++slot) {
        const QString ext = Settings::file_Ext(slot);
        if (ext.isEmpty()) {
            continue;
        }
        // Only slot 1 goes without the separator, so an empty first slot leaves the list
        // starting with ";": the dialog has always shown it that way.
        list += (slot == 1 ? QStringLiteral("*.") : QStringLiteral(";*.")) + ext;
    }
    filter += list + QStringLiteral(")|") + list;
    filter += QStringLiteral("|All Files (*.*)|*.*||");
    return filter;
}

QString BuildSaveFilter() {
    return DefaultTypeEntry() + QStringLiteral("||");
}
