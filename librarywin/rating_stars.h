#pragma once
// A rating as the Library window shows it: a filled star for each point of 0 to 5, an empty one
// for each point short of 5; nothing for a sound not rated.

#include <QString>

inline QString RatingStars(int rating) {
    if (rating <= 0) {
        return {};
    }
    constexpr int kStars = 5;
    return QString(rating, QChar(0x2605)) + QString(kStars - rating, QChar(0x2606));
}
