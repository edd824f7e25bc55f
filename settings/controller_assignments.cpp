#include "settings/controller_assignments.h"

#include "codec/d50_memory.h"
#include "settings/settings.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kCentre = 64;

std::optional<int> NumberIn(const QString& text, int low, int high) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

} // namespace

QString ControllerAssignment::ToText() const {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(channel)
        .arg(controller)
        .arg(byteIndex)
        .arg(static_cast<int>(mode));
}

std::optional<ControllerAssignment> ControllerAssignment::FromText(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 4) {
        return std::nullopt;
    }
    const auto channel = NumberIn(words[0], 1, 16);
    const auto controller = NumberIn(words[1], 0, 127);
    const auto byteIndex = NumberIn(words[2], 0, static_cast<int>(kPatchSize) - 1);
    const auto mode = NumberIn(words[3], 0, 2);
    if (!channel || !controller || !byteIndex || !mode) {
        return std::nullopt;
    }
    return ControllerAssignment{*channel, *controller, *byteIndex,
                                static_cast<ControllerMode>(*mode)};
}

int ControllerAssignment::RelativeStep(int value) const {
    switch (mode) {
    case ControllerMode::Relative64:
        return value - kCentre;
    case ControllerMode::RelativeTwosComplement:
        return value < kCentre ? value : value - 128;
    case ControllerMode::Absolute:
        break;
    }
    return 0;
}

namespace ControllerAssignments {

std::vector<ControllerAssignment> Read() {
    std::vector<ControllerAssignment> assignments;
    const int count = std::clamp(Settings::ctl_Count(), 0, kMostAssignments);
    for (const QString& text : Settings::ctl_Assignments(count)) {
        if (auto assignment = ControllerAssignment::FromText(text)) {
            assignments.push_back(*assignment);
        }
    }
    return assignments;
}

void Write(const std::vector<ControllerAssignment>& assignments) {
    QStringList texts;
    for (const ControllerAssignment& assignment : assignments) {
        texts.append(assignment.ToText());
    }
    Settings::Set_ctl_Assignments(texts);
}

void Assign(const ControllerAssignment& assignment) {
    std::vector<ControllerAssignment> assignments = Read();
    std::erase_if(assignments, [&assignment](const ControllerAssignment& other) {
        return other.channel == assignment.channel && other.controller == assignment.controller;
    });
    assignments.push_back(assignment);
    Write(assignments);
}

} // namespace ControllerAssignments
