#pragma once
// Where a recording's samples come from: an input that runs all along and keeps what arrives
// between Begin and End, and tells its level for a meter. The RtAudio input is one; tests may
// feed their own.

#include <cstddef>
#include <vector>

class AudioSource {
public:
    virtual ~AudioSource() = default;

    virtual double SampleRate() const = 0;
    // Forgets what was kept and keeps what arrives from now on.
    virtual void Begin() = 0;
    // Stops keeping and hands over what was kept (mono).
    virtual std::vector<float> End() = 0;
    // Samples kept since Begin, and how many of the last of them are below the silence level.
    virtual std::size_t Kept() const = 0;
    virtual std::size_t QuietTail() const = 0;
    // The highest level since the last call (0..1), for a meter.
    virtual float TakePeak() = 0;
};
