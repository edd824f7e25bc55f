/*
 * Records previews on a worker thread that the constructor starts, while the widgets stay with the
 * UI thread. Run opens its own library, steps through a PreviewPass and queues ShowProgress before
 * each sound and ShowEnd once after the loop. Pause and Cancel set atomic flags that Run looks at
 * between two sounds, and m_wake rouses it from a pause. The destructor cancels and joins, so the
 * thread ends before the members it uses are gone.
 */
#include "librarywin/record_previews_dialog.h"

#include "library/library_sentence.h"
#include "library/preview_pass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Rounds to whole seconds before splitting them, so 59.6 gives 1:00 and not 0:60; 125.4 gives
// 2:05.
QString TimeText(double seconds) {
    const auto whole = static_cast<long>(std::lround(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

RecordPreviewsDialog::RecordPreviewsDialog(std::string databasePath,
                                           std::vector<std::int64_t> chosen,
                                           PreviewInstrument& audition, AudioSource& source,
                                           QWidget* parent)
    : QDialog(parent), m_audition(audition), m_source(source), m_progress(new QProgressBar(this)),
      m_note(new QLabel(this)), m_status(new QLabel(this)),
      m_pause(new QPushButton(QStringLiteral("&Pause"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Record Previews"));
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(360);
    m_status->setText(QStringLiteral("Starting..."));
    // Previews compare only when they are of one note: the user learns which before the run.
    m_note->setWordWrap(true);
    m_note->setText(
        QStringLiteral("Each sound plays %1, the key and velocity of the Audition page of "
                       "Configuration. Keep them for every preview of a library, so that the "
                       "previews compare.")
            .arg(QString::fromStdString(RecordedNoteText(audition.Note()))));
    // A range of 0 to 0 would turn the bar into Qt's busy indicator; 0 to 1 shows an empty bar
    // until the first ShowProgress brings the total.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    connect(m_pause, &QPushButton::clicked, this, [this] { SetPaused(!IsPaused()); });
    // One button with two duties: during the run it asks for the end and leaves the dialog open
    // until ShowEnd reports; after that it closes the dialog.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_finished) {
            accept();
        } else {
            Cancel();
        }
    });
    m_thread =
        std::thread(&RecordPreviewsDialog::Run, this, std::move(databasePath), std::move(chosen));
}

// The join blocks the UI thread until the note under way is over. It can't be left out: Run uses
// m_audition, m_source, the flags and the mutex, and destroying a joinable std::thread ends the
// program.
RecordPreviewsDialog::~RecordPreviewsDialog() {
    Cancel();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// Takes effect at the wait in Run, before the next sound; a note under way is played and stored
// first.
void RecordPreviewsDialog::SetPaused(bool paused) {
    m_paused = paused;
    m_pause->setText(paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
    m_wake.notify_all();
}

void RecordPreviewsDialog::Cancel() {
    m_cancelled = true;
    m_wake.notify_all();
}

// Escape and the window's close button arrive here. The dialog closes at once, though Run may
// still be busy with its note; the destructor does the waiting.
void RecordPreviewsDialog::reject() {
    Cancel();
    QDialog::reject();
}

// Runs on the worker thread and owns its copies of the path and the ids. It must not touch a
// widget itself: whatever the user is to see goes through post, which queues the call to the
// dialog's thread.
void RecordPreviewsDialog::Run(std::string databasePath, std::vector<std::int64_t> chosen) {
    const QPointer<RecordPreviewsDialog> self(this);
    const auto post = [self](auto call) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, call] {
                if (self) {
                    call();
                }
            },
            Qt::QueuedConnection);
    };
    int done = 0;
    int total = 0;
    QString problems;
    try {
        Library library(databasePath); // one per thread
        PreviewPass pass(library, std::move(chosen));
        total = pass.Total();
        while (!pass.AtEnd() && !m_cancelled) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_paused || m_cancelled; });
            }
            // Cancel ends the wait as well, so the flag is looked at again: without this,
            // cancelling a paused run would still record one more sound.
            if (m_cancelled) {
                break;
            }
            // A sound the library no longer returns is shown with an empty name; RecordNext is
            // still called for it, which moves the pass on.
            const std::optional<SoundRow> row = library.Sound(pass.Next());
            const QString name = row ? QString::fromStdString(row->name) : QString();
            const int at = pass.Done();
            const double left = pass.SecondsLeft();
            // The figures are captured by value because the call runs later, when the pass may
            // already be at another sound.
            post([this, at, total, left, name] { ShowProgress(at, total, left, name); });
            pass.RecordNext(m_audition, m_source);
        }
        done = pass.Done();
        problems = QString::fromStdString(pass.Problems());
    } catch (const LibraryError& error) {
        problems = QString::fromStdString(UserSentence(databasePath, error));
    }
    // Read once, so that a Cancel pressed before the queued ShowEnd runs does not change how the
    // run is described.
    const bool cancelled = m_cancelled;
    post([this, done, total, problems, cancelled] { ShowEnd(done, total, problems, cancelled); });
}

void RecordPreviewsDialog::ShowProgress(int done, int total, double secondsLeft,
                                        const QString& name) {
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    // done counts the finished sounds, so the one under way is the next: done 2 of 10 reads
    // "Recording 3 of 10".
    QString text = QStringLiteral("Recording %1 of %2: %3").arg(done + 1).arg(total).arg(name);
    if (done > 0) {
        text += QStringLiteral(" (%1 left)").arg(TimeText(secondsLeft));
    }
    if (m_paused) {
        text += QStringLiteral(", paused after this one");
    }
    m_status->setText(text);
}

void RecordPreviewsDialog::ShowEnd(int done, int total, const QString& problems, bool cancelled) {
    m_finished = true;
    // With nothing to record the bar is set to 1 of 1 and looks full; a maximum of 0 would make it
    // a busy indicator.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(total == 0 ? 1 : done);
    QString text;
    if (total == 0) {
        text = QStringLiteral("Every sound has a preview.");
    } else if (cancelled) {
        text = QStringLiteral("Stopped after %1 of %2. Record Previews goes on from there.")
                   .arg(done)
                   .arg(total);
    } else {
        text = QStringLiteral("Recorded %1 of %2.").arg(done).arg(total);
    }
    if (!problems.isEmpty()) {
        // Makes a sentence of the problem text: "disk full" is added as " Disk full."
        text += QLatin1Char(' ') + problems.left(1).toUpper() + problems.mid(1) + QLatin1Char('.');
    }
    m_status->setText(text);
    m_pause->setEnabled(false);
    m_cancel->setText(QStringLiteral("Close"));
    emit Finished();
}
