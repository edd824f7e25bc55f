/*
 * Opens and starts a mono float output on the default device of JACK or else ALSA, and hands the
 * running stream to the caller, who owns it.
 */
#include "audio/mono_output.h"

MonoOutputStream StartMonoOutput(const char* name, unsigned rate, unsigned frames,
                                 RtAudioCallback pull, void* user) {
    MonoOutputStream stream{nullptr, "no audio output is available"};
    for (const RtAudio::Api api : {RtAudio::UNIX_JACK, RtAudio::LINUX_ALSA}) {
        try {
            auto output = std::make_unique<RtAudio>(api);
            output->showWarnings(false);
            if (output->getDeviceCount() == 0) {
                // A system without devices leaves the problem as it was, so an error from JACK is
                // still reported when ALSA has nothing. When both throw, the later message stands.
                continue;
            }
            RtAudio::StreamParameters parameters;
            parameters.deviceId = output->getDefaultOutputDevice();
            parameters.nChannels = 1;
            RtAudio::StreamOptions options;
            options.streamName = name;
            output->openStream(&parameters, nullptr, RTAUDIO_FLOAT32, rate, &frames, pull, user,
                               &options);
            output->startStream();
            stream.audio = std::move(output);
            stream.problem.clear();
            return stream;
        } catch (const RtAudioError& error) {
            stream.problem = error.getMessage();
        }
    }
    return stream;
}
