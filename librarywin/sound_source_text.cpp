#include "librarywin/sound_source_text.h"

#include "model/slot_number.h"

#include <QFileInfo>

QString SoundSourceText(const std::string& path, std::optional<int> slot,
                        std::optional<int> position) {
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    if (slot) {
        return name + QLatin1Char(' ') + QString::fromStdString(SlotLabel(*slot));
    }
    if (position) {
        return name + QStringLiteral(" #%1").arg(*position + 1);
    }
    return name;
}
