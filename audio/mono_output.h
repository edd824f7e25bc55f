#pragma once
// One channel of float samples out to the first audio system that has an output (JACK, then
// ALSA), as a preview or the simulated D50's test signal plays.

#include <RtAudio.h>

#include <memory>
#include <string>

struct MonoOutputStream {
    std::unique_ptr<RtAudio> audio; // running; none when no system opened one
    std::string problem;            // why, when none
};

// The stream named `name`, at `rate` samples a second in blocks of `frames`, filled by `pull`
// with `user`.
MonoOutputStream StartMonoOutput(const char* name, unsigned rate, unsigned frames,
                                 RtAudioCallback pull, void* user);
