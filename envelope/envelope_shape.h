#pragma once
// One of a patch's ten envelopes as its graph draws it: a tone's pitch envelope or a partial's
// TVF or TVA envelope, read from the patch bytes. Pure data, no drawing.
//
// Time runs left to right in the envelope's own time units: every segment is as wide as its
// time value, and the sustain, which the D50 holds for as long as the key is down, is a flat
// stretch as wide as the longest segment could be. The width of the whole graph is fixed (all
// times at their maximum), so graphs of the same kind share one scale and compare at a glance.
// Levels run bottom to top over the level's stored range; the pitch envelope's levels are
// signed, so its middle is pitch 0.

#include <cstdint>
#include <span>
#include <vector>

class ParamCatalogue;

enum class EnvelopeKind { Pitch, Filter, Amplifier };

// A point of the curve and the bytes that place it. The start of the curve has no time; the
// start of the TVF and TVA envelopes has no level either (they always start from 0).
struct EnvelopePoint {
    static constexpr int kNone = -1;
    int timeIndex = kNone;
    int levelIndex = kNone;
};

// Where a point lies, as fractions of the graph: x 0..1 from the start, y 0..1 from the bottom.
struct EnvelopePosition {
    double x = 0;
    double y = 0;
};

class EnvelopeShape {
public:
    // block: the patch offset of the tone common block (Pitch) or of the partial (Filter,
    // Amplifier).
    EnvelopeShape(const ParamCatalogue& catalogue, EnvelopeKind kind, int block);

    EnvelopeKind Kind() const { return m_kind; }
    // The bytes of the envelope: its first byte and how many follow.
    int FirstByte() const { return m_firstByte; }
    int ByteCount() const { return m_byteCount; }

    int PointCount() const { return static_cast<int>(m_points.size()); }
    const EnvelopePoint& Point(int point) const {
        return m_points[static_cast<std::size_t>(point)];
    }
    // The point at the sustain level; the sustain stretch follows it and the last point ends
    // the release.
    int SustainPoint() const { return PointCount() - 2; }

    // Every point's position for the 448 patch bytes.
    std::vector<EnvelopePosition> Positions(std::span<const std::uint8_t> patch) const;
    // The width of the sustain stretch, as a fraction of the graph.
    double SustainWidth() const { return 1.0 / PointCount(); }

    // The stored time of point whose position lies at x (a fraction of the width), the point
    // before it staying where it is; held to the time's range.
    int TimeAt(std::span<const std::uint8_t> patch, int point, double x) const;
    // The stored level of point at height y (a fraction from the bottom), held to its range.
    int LevelAt(int point, double y) const;

    // Highest stored value of a point's time or level byte.
    int MaxTime() const { return m_maxTime; }
    int MaxStored(int index) const;

    // Whether the level range is signed around a centre line.
    bool IsSigned() const { return m_kind == EnvelopeKind::Pitch; }

private:
    double Width() const { return static_cast<double>(m_maxTime * (PointCount())); }
    double StartOf(std::span<const std::uint8_t> patch, int point) const;
    int Stored(std::span<const std::uint8_t> patch, int index) const;

    const ParamCatalogue& m_catalogue;
    EnvelopeKind m_kind;
    int m_firstByte = 0;
    int m_byteCount = 0;
    int m_maxTime = 0;
    std::vector<EnvelopePoint> m_points;
};
