// Receiver handles: a message reaches a live receiver only.

#include "midi/qt/qt_message_poster.h"
#include "midi/receiver_registration.h"
#include "midi/receiver_registry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Heard {
    int message;
    int wParam;
    bool operator==(const Heard&) const = default;
};

TEST(ReceiverRegistryTest, HandlesAreDistinctAndDeadHandlesHearNothing) {
    ReceiverRegistry registry;
    std::vector<Heard> first, second;
    const ReceiverHandle a = registry.Register([&](int m, int w) { first.push_back({m, w}); });
    const ReceiverHandle b = registry.Register([&](int m, int w) { second.push_back({m, w}); });
    EXPECT_NE(a, kNoReceiver);
    EXPECT_NE(a, b);

    registry.Deliver(a, WM_MIDI_PROGRESS, 3);
    registry.Unregister(a);
    registry.Deliver(a, WM_MIDI_DONE, 0);
    registry.Deliver(kNoReceiver, WM_MIDI_DONE, 0);
    // A handle is never issued twice, so a late message cannot reach a newer window.
    const ReceiverHandle c = registry.Register([&](int, int) { ADD_FAILURE(); });
    EXPECT_NE(c, a);
    registry.Deliver(a, WM_MIDI_DONE, 0);
    EXPECT_EQ(first, (std::vector<Heard>{{WM_MIDI_PROGRESS, 3}}));
    EXPECT_TRUE(second.empty());
}

TEST(ReceiverRegistryTest, AReceiverMayDestroyItselfWhileHandlingAMessage) {
    ReceiverRegistry registry;
    struct Dialog {
        std::unique_ptr<ReceiverRegistration> registration;
        int heard = 0;
    } dialog;
    dialog.registration = std::make_unique<ReceiverRegistration>(registry, [&](int, int) {
        ++dialog.heard;
        dialog.registration.reset(); // the dialog closes on WM_MIDI_DONE
    });
    const ReceiverHandle handle = dialog.registration->Handle();
    registry.Deliver(handle, WM_MIDI_DONE, 0);
    registry.Deliver(handle, WM_MIDI_DONE, 0);
    EXPECT_EQ(dialog.heard, 1);
    EXPECT_FALSE(registry.IsLive(handle));
}

TEST(QtMessagePosterTest, DeliversOnTheUiThreadAndDropsWhatAClosedWindowWasSent) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    ReceiverRegistry registry;
    QtMessagePoster poster(registry);

    std::vector<Heard> heard;
    const std::thread::id uiThread = std::this_thread::get_id();
    auto window = std::make_unique<ReceiverRegistration>(registry, [&](int m, int w) {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        heard.push_back({m, w});
    });
    const ReceiverHandle handle = window->Handle();

    std::thread midiThread([&] {
        poster.Post(handle, WM_MIDI_PROGRESS, 0);
        poster.Post(handle, WM_MIDI_PROGRESS, 1);
    });
    midiThread.join();
    EXPECT_TRUE(heard.empty()); // queued, never delivered on the posting thread
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<Heard>{{WM_MIDI_PROGRESS, 0}, {WM_MIDI_PROGRESS, 1}}));

    poster.Post(handle, WM_MIDI_DONE, 0);
    window.reset(); // the window closes before the message is handled
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
