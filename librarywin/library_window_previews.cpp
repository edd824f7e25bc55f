// The Library window's audio previews: recording them, hearing them, and Sounds Like This.

#include "audio/audio_input.h"
#include "audio/engine_preview_instrument.h"
#include "audio/preview_output.h"
#include "framework/command_menus.h"
#include "library/preview_pass.h"
#include "library/sound_previews.h"
#include "library/sounds_like_this.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/library_window.h"
#include "librarywin/library_window_guarded.h"
#include "librarywin/record_previews_dialog.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/audition_feed.h"
#include "settings/settings.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The number of neighbours asked of the index. The chosen sound is listed with them, so the table
// may show up to 101 rows.
constexpr std::size_t kSoundsLikeCount = 100;
constexpr int kStatusMs = 5000;

} // namespace

// An output handed in with the services wins. Without one, the window makes its own player at the
// first call and keeps it, so later previews go through the same player.
PreviewOutput& LibraryWindow::Previews() {
    if (m_services.previews != nullptr) {
        return *m_services.previews;
    }
    if (!m_player) {
        m_player = std::make_unique<AudioPlayer>();
    }
    return *m_player;
}

// An empty list of ids passed on to RecordPreviews stands for every sound that has no preview yet.
// One selected row is not taken as a choice, since a table usually has a current row: with 0 or 1
// rows selected the list is emptied without asking, and with 2 or more the user decides.
void LibraryWindow::ChooseAndRecordPreviews() {
    std::vector<std::int64_t> selected;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        selected.push_back(m_model->Row(index.row()).id);
    }
    if (selected.size() > 1) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Record Previews"),
                             QStringLiteral("Record the previews of the %1 selected sounds, or of "
                                            "every sound that has none yet?")
                                 .arg(selected.size()),
                             QMessageBox::Cancel, this);
        QPushButton* chosen =
            question.addButton(QStringLiteral("&Selected Sounds"), QMessageBox::AcceptRole);
        question.addButton(QStringLiteral("&Every Sound Without One"), QMessageBox::AcceptRole);
        question.setDefaultButton(chosen);
        if (question.exec() == QMessageBox::Cancel) {
            return;
        }
        // Both added buttons have the accept role, so the result of exec only tells Cancel apart.
        // Which of the two was pressed has to be read from clickedButton.
        if (question.clickedButton() != chosen) {
            selected.clear();
        }
    } else {
        selected.clear();
    }
    RecordPreviewsDialog* dialog = RecordPreviews(selected);
    if (dialog != nullptr) {
        dialog->show();
    }
}

// Checks what recording needs, then builds the dialog without showing it; the caller does that.
// Null means nothing was started: silently when there is no library or a recording is already
// under way, otherwise after a warning that says why.
RecordPreviewsDialog* LibraryWindow::RecordPreviews(const std::vector<std::int64_t>& chosen) {
    if (!m_library || m_recording) {
        return nullptr;
    }
    // Returns the null pointer itself, so each check below can warn and leave in one statement.
    const auto refuse = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Record Previews"), text);
        return nullptr;
    };
    const std::string input = Settings::audio_Input().toStdString();
    if (input.empty()) {
        return refuse(QStringLiteral("No audio input is chosen: choose the one the D50's output "
                                     "is connected to on the Audio page of Configuration."));
    }
    if (!m_services.engine.IsOutputOpen()) {
        return refuse(QStringLiteral("The MIDI output to the D50 is not open: previews are "
                                     "recorded from the instrument."));
    }
    std::string problem;
    // Input and instrument are members because the dialog is given them by reference and outlives
    // this call.
    m_recordInput = OpenAudioInput(input, problem);
    if (!m_recordInput) {
        return refuse(QString::fromStdString(problem));
    }
    // Built anew for each recording, so the note follows the audition settings as they are now.
    m_audition = std::make_unique<EnginePreviewInstrument>(m_services.engine,
                                                           PreviewNoteOf(ReadAuditionSettings()));
    auto* dialog =
        new RecordPreviewsDialog(m_databasePath, chosen, *m_audition, *m_recordInput, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_recording = dialog;
    connect(dialog, &RecordPreviewsDialog::Finished, this, [this] { Refresh(); });
    // QObject sends destroyed from its own destructor, after the dialog's destructor has run. The
    // audio input is therefore let go only when the dialog can no longer be using it. Closing the
    // dialog is enough to get here, because of WA_DeleteOnClose.
    connect(dialog, &QObject::destroyed, this, [this] {
        m_recordInput.reset();
        m_menus->Update();
    });
    m_menus->Update();
    return dialog;
}

// True only when the output took the preview without reporting a problem. A row out of range gives
// false with no message, and an exception is shown by Guarded and leaves the result false.
bool LibraryWindow::PlayPreview(int row) {
    if (!m_library || row < 0 || row >= m_model->rowCount()) {
        return false;
    }
    bool played = false;
    Guarded([&] {
        const SoundRow sound = m_model->Row(row);
        const QString name = QString::fromStdString(sound.name);
        const std::optional<StoredPreview> preview =
            SoundPreviews(m_library->Connection()).Of(sound.id);
        QString said;
        // No stored preview and a stored one with empty audio are different cases: the first was
        // never recorded, the second is reported as silent and never reaches the output.
        if (!preview) {
            said = QStringLiteral("%1 has no preview yet: Record Previews makes one.").arg(name);
        } else if (preview->audio.empty()) {
            said = QStringLiteral("The preview of %1 is silent.").arg(name);
        } else if (const std::string problem = Previews().Play(DecodePreview(preview->audio));
                   !problem.empty()) {
            said = QStringLiteral("The preview cannot be heard: %1")
                       .arg(QString::fromStdString(problem));
        } else {
            played = true;
        }
        if (!said.isEmpty()) {
            statusBar()->showMessage(said, kStatusMs);
        }
    });
    return played;
}

void LibraryWindow::ShowSoundsLikeThis(int row) {
    if (!m_library || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    Guarded([&] {
        // A copy, not a reference into the model: the name is still needed after ShowRows has
        // replaced the model's rows.
        const SoundRow chosen = m_model->Row(row);
        // The index is made at the first use and kept for later searches.
        if (!m_soundsLike) {
            m_soundsLike = std::make_unique<SoundsLikeIndex>();
        }
        const std::vector<SoundLike> near =
            m_soundsLike->Nearest(*m_library, chosen.id, kSoundsLikeCount);
        // With no neighbours the table keeps the rows it has, and only the status bar changes.
        if (near.empty()) {
            statusBar()->showMessage(
                QStringLiteral("%1 has no preview to compare: Record Previews makes one.")
                    .arg(QString::fromStdString(chosen.name)),
                kStatusMs);
            return;
        }
        // The chosen sound goes in first, ahead of its neighbours, and row 0 is made current at
        // the end. A neighbour whose id the library no longer finds is skipped, so fewer rows than
        // the index returned may appear.
        std::vector<SoundRow> rows{chosen};
        for (const SoundLike& sound : near) {
            if (const std::optional<SoundRow> found = m_library->Sound(sound.id)) {
                rows.push_back(*found);
            }
        }
        m_model->ShowRows(std::move(rows));
        m_back->show();
        m_message->setText(
            QStringLiteral("Sounding like %1").arg(QString::fromStdString(chosen.name)));
        m_table->setCurrentIndex(m_model->index(0, 0));
    });
}
