#pragma once
// Record Previews: a run of recordings (PreviewPass) on a thread of its own, with its own
// connection to the library, and its progress: which sound, how many, the time left, Pause and
// Cancel between two sounds. Each preview is stored as it is recorded, so a cancelled run loses
// only the note under way, and the next run of every sound without one goes on from there.
// Closing the dialog cancels and waits for the note under way.

#include "audio/audio_source.h"
#include "audio/preview_instrument.h"

#include <QDialog>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

class RecordPreviewsDialog : public QDialog {
    Q_OBJECT
public:
    // chosen: the sounds to record; empty: every sound without a preview. The audition and the
    // source outlive the dialog.
    RecordPreviewsDialog(std::string databasePath, std::vector<std::int64_t> chosen,
                         PreviewInstrument& audition, AudioSource& source,
                         QWidget* parent = nullptr);
    ~RecordPreviewsDialog() override;

    QProgressBar* Progress() const { return m_progress; }
    QLabel* Status() const { return m_status; }
    QLabel* NoteLabel() const { return m_note; }
    QPushButton* PauseButton() const { return m_pause; }
    QPushButton* CancelButton() const { return m_cancel; }
    bool IsRunning() const { return m_thread.joinable() && !m_finished; }
    bool IsPaused() const { return m_paused; }

    void SetPaused(bool paused);
    void Cancel();

signals:
    // Once the run has ended, however: the library holds what was recorded.
    void Finished();

protected:
    void reject() override;

private:
    void Run(std::string databasePath, std::vector<std::int64_t> chosen);
    void ShowProgress(int done, int total, double secondsLeft, const QString& name);
    void ShowEnd(int done, int total, const QString& problems, bool cancelled);

    PreviewInstrument& m_audition;
    AudioSource& m_source;
    QProgressBar* m_progress;
    QLabel* m_note; // what each sound plays
    QLabel* m_status;
    QPushButton* m_pause;
    QPushButton* m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_cancelled{false};
    bool m_finished = false;
    std::thread m_thread; // last: started once the rest exists
};
