#pragma once
// What the Download and Upload dialogs share: controls named by their control numbers, as
// tests find them, and the length of a bank in packets, their progress bars' range.

#include "codec/dt1_codec.h"

#include <QString>

inline QString ControlName(int control) {
    return QString::number(control);
}

inline constexpr int kBankPackets = static_cast<int>(dt1::kBankPacketCount);
