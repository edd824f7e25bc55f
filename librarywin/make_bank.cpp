/*
 * Fills a new bank from library sounds in the order of their ids, and words the outcome for the
 * user.
 */
#include "librarywin/make_bank.h"

MadeBank MakeBankOf(Library& library, const std::vector<std::int64_t>& ids) {
    MadeBank made;
    made.bank.InitEmpty();
    for (const std::int64_t id : ids) {
        if (made.placed == kMadeBankSlots) {
            break;
        }
        // An id without bytes uses up no slot: of the ids 5, 6 and 7 with 6 gone, 5 and 7 land at
        // indexes 0 and 1.
        if (const std::optional<d50::PatchData> bytes = library.SoundBytes(id)) {
            made.bank.At(made.placed++).Load(bytes->data());
        }
    }
    return made;
}

QString MadeBankText(int placed, std::int64_t total, const QString& from) {
    if (total <= placed) {
        return QStringLiteral("The new bank holds the %1 %2 of %3.")
            .arg(placed)
            .arg(placed == 1 ? QStringLiteral("sound") : QStringLiteral("sounds"))
            .arg(from);
    }
    const std::int64_t left = total - placed;
    return QStringLiteral(
               "The new bank holds the first %1 of the %L2 sounds of %3: %L4 did not fit.")
        .arg(placed)
        .arg(total)
        .arg(from)
        .arg(left);
}
