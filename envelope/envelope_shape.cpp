#include "envelope/envelope_shape.h"

#include "model/param_catalogue.h"

#include <algorithm>
#include <cmath>

namespace {

// Offsets of the envelope bytes in their blocks (tone common, partial).
constexpr int kPitchFirst = 13; // Time 1..4, Level 0..2, Sustain Level, End Level
constexpr int kFilterFirst = 22;
constexpr int kAmplifierFirst = 39; // Time 1..5, Level 1..3, Sustain Level, End Level
constexpr int kPitchTimes = 4;
constexpr int kPartialTimes = 5;

} // namespace

EnvelopeShape::EnvelopeShape(const ParamCatalogue& catalogue, EnvelopeKind kind, int block)
    : m_catalogue(catalogue), m_kind(kind) {
    if (kind == EnvelopeKind::Pitch) {
        m_firstByte = block + kPitchFirst;
        const int levels = m_firstByte + kPitchTimes; // Level 0 first
        m_points.push_back({EnvelopePoint::kNone, levels});
        for (int i = 0; i < kPitchTimes; ++i) {
            m_points.push_back({m_firstByte + i, levels + 1 + i});
        }
        m_byteCount = 2 * kPitchTimes + 1;
    } else {
        m_firstByte = block + (kind == EnvelopeKind::Filter ? kFilterFirst : kAmplifierFirst);
        const int levels = m_firstByte + kPartialTimes; // Level 1 first
        m_points.push_back({});
        for (int i = 0; i < kPartialTimes; ++i) {
            m_points.push_back({m_firstByte + i, levels + i});
        }
        m_byteCount = 2 * kPartialTimes;
    }
    m_maxTime = MaxStored(m_firstByte);
}

int EnvelopeShape::MaxStored(int index) const {
    // The End Level of TVF and TVA is a choice of "0" or "100".
    return m_catalogue[index].HighestStored();
}

int EnvelopeShape::Stored(std::span<const std::uint8_t> patch, int index) const {
    // Damaged data outside the range is drawn at the nearer end.
    const int stored = StoredValue(patch[static_cast<std::size_t>(index)]);
    return std::clamp(stored, 0, MaxStored(index));
}

double EnvelopeShape::StartOf(std::span<const std::uint8_t> patch, int point) const {
    double x = 0;
    for (int i = 1; i < point; ++i) {
        x += Stored(patch, Point(i).timeIndex);
    }
    // The release starts after the sustain stretch.
    if (point == PointCount() - 1) {
        x += m_maxTime;
    }
    return x;
}

std::vector<EnvelopePosition> EnvelopeShape::Positions(std::span<const std::uint8_t> patch) const {
    std::vector<EnvelopePosition> positions;
    positions.reserve(m_points.size());
    for (int i = 0; i < PointCount(); ++i) {
        const EnvelopePoint& point = Point(i);
        double x = StartOf(patch, i);
        if (point.timeIndex != EnvelopePoint::kNone) {
            x += Stored(patch, point.timeIndex);
        }
        const double y = point.levelIndex == EnvelopePoint::kNone
                             ? 0.0
                             : static_cast<double>(Stored(patch, point.levelIndex)) /
                                   MaxStored(point.levelIndex);
        positions.push_back({x / Width(), y});
    }
    return positions;
}

int EnvelopeShape::TimeAt(std::span<const std::uint8_t> patch, int point, double x) const {
    const int index = Point(point).timeIndex;
    if (index == EnvelopePoint::kNone) {
        return 0;
    }
    const double time = x * Width() - StartOf(patch, point);
    return std::clamp(static_cast<int>(std::lround(time)), 0, MaxStored(index));
}

int EnvelopeShape::LevelAt(int point, double y) const {
    const int index = Point(point).levelIndex;
    if (index == EnvelopePoint::kNone) {
        return 0;
    }
    const int top = MaxStored(index);
    return std::clamp(static_cast<int>(std::lround(y * top)), 0, top);
}
