#include "midi/finder/d50_finder.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"
#include "codec/midi_wire.h"
#include "codec/rq1_request.h"
#include "model/name_code.h"

#include <algorithm>
#include <array>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kDeviceIds = 16;
constexpr int kHighestDeviceId = kDeviceIds - 1;
constexpr std::chrono::milliseconds kRequestGap{1};
constexpr std::size_t kAnswerSize = dt1::kPacketOverhead + D50Finder::kNameSize;

using Message = std::vector<std::uint8_t>;

// Output numbers in the order they are tried: the configured one first.
std::vector<int> ProbeOrder(int count, int configured) {
    std::vector<int> order;
    if (configured >= 0 && configured < count) {
        order.push_back(configured);
    }
    for (int output = 0; output < count; ++output) {
        if (output != configured) {
            order.push_back(output);
        }
    }
    return order;
}

bool IsNameAnswerHeader(const Message& message) {
    return message.size() > dt1::kHeaderSize && message[0] == midi_status::kSysExStart &&
           message[dt1::kManufacturerAt] == dt1::kRolandId &&
           message[dt1::kModelAt] == dt1::kD50ModelId &&
           message[dt1::kCommandAt] == dt1::kCommandDt1 &&
           dt1::ThreeDigitsAt(message, dt1::kAddressAt) == D50Finder::kNameAddress;
}

bool IsIntactAnswer(const Message& message) {
    if (message.size() != kAnswerSize || message.back() != midi_status::kSysExEnd) {
        return false;
    }
    const std::span<const std::uint8_t> addressAndData(message.data() + dt1::kAddressAt,
                                                       3 + D50Finder::kNameSize);
    return dt1::Checksum(addressAndData) == message[kAnswerSize - 2];
}

std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The findings of one output from what one input heard meanwhile.
struct Sorter {
    FindReport& report;
    int output;
    const std::vector<Message>& sent;

    void Take(const ProbeListener& listener, const ProbeListener::Heard& heard) {
        const int input = listener.Device();
        InputTraffic traffic{input, report.inputNames[static_cast<std::size_t>(input)]};
        traffic.activeSensing = heard.activeSensing;
        traffic.clock = heard.clock;
        bool echoed = false;
        for (const Message& message : heard.messages) {
            if (std::find(sent.begin(), sent.end(), message) != sent.end()) {
                echoed = true;
            } else if (IsNameAnswerHeader(message)) {
                TakeAnswer(input, message);
            } else if (message.front() < midi_status::kSysExStart) {
                traffic.notes = true;
            } else {
                traffic.other = true;
            }
        }
        if (echoed) {
            AddLoop(input);
        }
        if (traffic.activeSensing || traffic.clock || traffic.notes || traffic.other) {
            AddTraffic(traffic);
        }
    }

    void TakeAnswer(int input, const Message& message) {
        if (!IsIntactAnswer(message)) {
            ++report.damagedAnswers;
            return;
        }
        const int deviceId = message[dt1::kDeviceIdAt];
        if (deviceId > kHighestDeviceId) {
            AddForeignId(input, deviceId);
            return;
        }
        const auto same = [&](const FoundD50& found) {
            return found.output == output && found.input == input && found.deviceId == deviceId;
        };
        if (std::any_of(report.found.begin(), report.found.end(), same)) {
            return;
        }
        report.found.push_back(
            {output, report.outputNames[static_cast<std::size_t>(output)], input,
             report.inputNames[static_cast<std::size_t>(input)], deviceId,
             TrimmedRight(DecodeName(message.data() + dt1::kHeaderSize, D50Finder::kNameSize))});
    }

    void AddForeignId(int input, int deviceId) {
        const auto same = [&](const ForeignIdAnswer& known) {
            return known.output == output && known.input == input && known.deviceId == deviceId;
        };
        if (std::any_of(report.foreignIdAnswers.begin(), report.foreignIdAnswers.end(), same)) {
            return;
        }
        report.foreignIdAnswers.push_back(
            {output, report.outputNames[static_cast<std::size_t>(output)], input,
             report.inputNames[static_cast<std::size_t>(input)], deviceId});
    }

    void AddLoop(int input) {
        report.loops.push_back({output, report.outputNames[static_cast<std::size_t>(output)], input,
                                report.inputNames[static_cast<std::size_t>(input)]});
    }

    void AddTraffic(const InputTraffic& traffic) {
        for (InputTraffic& known : report.traffic) {
            if (known.input == traffic.input) {
                known.activeSensing = known.activeSensing || traffic.activeSensing;
                known.clock = known.clock || traffic.clock;
                known.notes = known.notes || traffic.notes;
                known.other = known.other || traffic.other;
                return;
            }
        }
        report.traffic.push_back(traffic);
    }
};

} // namespace

D50Finder::D50Finder(BackendFactory factory) : m_factory(std::move(factory)) {}

void D50Finder::Cancel() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_cv.notify_all();
}

bool D50Finder::Wait(std::chrono::steady_clock::duration time) {
    std::unique_lock lock(m_mutex);
    return !m_cv.wait_for(lock, time, [this] { return m_cancelled; });
}

// With JACK every port is a client of its own, and opening or closing one takes 50-200 ms of
// round trips to the server, which handles them one at a time. Done one after the other
// before the search that would cost more than the probing itself; so the inputs open together,
// the outputs open in probing order on a thread of their own while earlier ones are probed,
// and everything closes on threads of its own.
std::vector<std::unique_ptr<ProbeListener>> D50Finder::OpenListeners(std::size_t count) {
    std::vector<std::unique_ptr<ProbeListener>> listeners(count);
    {
        std::vector<std::jthread> openers;
        for (std::size_t input = 0; input < count; ++input) {
            openers.emplace_back([this, &listeners, input] {
                listeners[input] =
                    std::make_unique<ProbeListener>(m_factory(), static_cast<int>(input));
            });
        }
    }
    std::erase_if(listeners, [](const auto& listener) { return !listener->IsOpen(); });
    return listeners;
}

FindReport D50Finder::Run(const Progress& progress) {
    FindReport report;
    {
        auto outputs =
            std::async(std::launch::async, [this] { return m_factory()->OutputDevices(); });
        report.inputNames = m_factory()->InputDevices();
        report.outputNames = outputs.get();
    }
    std::vector<std::unique_ptr<ProbeListener>> listeners = OpenListeners(report.inputNames.size());

    const std::vector<int> order =
        ProbeOrder(static_cast<int>(report.outputNames.size()), m_configuredOutput);
    std::vector<std::future<std::unique_ptr<MidiBackend>>> senders;
    {
        std::vector<std::promise<std::unique_ptr<MidiBackend>>> opened(order.size());
        for (auto& promise : opened) {
            senders.push_back(promise.get_future());
        }
        m_threads.emplace_back([this, order, opened = std::move(opened)]() mutable {
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto backend = m_factory();
                if (!backend->OpenOutput(order[i])) {
                    backend.reset();
                }
                opened[i].set_value(std::move(backend));
            }
        });
    }

    std::vector<Message> requests;
    for (int id = 0; id < kDeviceIds; ++id) {
        const rq1::Request request =
            rq1::BuildRequest(static_cast<std::uint8_t>(id), kNameAddress, kNameSize);
        requests.emplace_back(request.begin(), request.end());
    }
    // A request takes its wire time on a real cable; an interface handed them faster only buffers.
    const auto requestTime = midi_wire::WireTime(rq1::kRequestSize) + kRequestGap;

    const int total = static_cast<int>(order.size());
    if (progress) {
        progress(0, total);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!Wait(std::chrono::steady_clock::duration::zero())) {
            report.cancelled = true;
            break;
        }
        const int output = order[i];
        std::unique_ptr<MidiBackend> sender = senders[i].get();
        // What came before this output's requests is traffic, never an answer to them.
        const std::vector<Message> none;
        for (const auto& listener : listeners) {
            Sorter{report, output, none}.Take(*listener, listener->Take());
        }
        if (sender) {
            for (const Message& request : requests) {
                sender->SendMessage(request.data(), request.size());
                if (!Wait(requestTime)) {
                    break;
                }
            }
            Wait(m_listen);
            for (const auto& listener : listeners) {
                Sorter{report, output, requests}.Take(*listener, listener->Take());
            }
            CloseLater(std::move(sender));
        }
        ++report.outputsProbed;
        if (progress) {
            progress(report.outputsProbed, total);
        }
    }
    for (auto& listener : listeners) {
        CloseLater(std::move(listener));
    }
    // The outputs not probed (after Cancel) close as they arrive.
    for (std::size_t i = static_cast<std::size_t>(report.outputsProbed); i < senders.size(); ++i) {
        m_threads.emplace_back(
            [sender = std::move(senders[i])]() mutable { sender.get().reset(); });
    }
    m_threads.clear(); // joins
    return report;
}
