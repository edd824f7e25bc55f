#pragma once
// The Library window: every sound of the library database, found as the user types (any part of
// the patch or tone names), narrowed to a category or the favourites; files and folders added
// on a thread of its own with a progress bar and Cancel. Moving through the rows plays each
// sound on the D50 as a bank list does; Enter or a double-click opens it in a patch window;
// Copy and drags carry the selected sounds to bank windows in the bank exchange formats; a
// memory of the D50 that a Download kept opens as a bank window. A details pane beside the
// table shows where the current sound lives, its structure, envelopes and nearest sound; the
// window keeps its size, its columns and the pane in the settings. What the musician says of a
// sound (category, rating, tags, note) is edited in the table, the pane and the Sound menu, each
// edit one step of the window's undo stack; a Lists pane keeps named lists of sounds, shown and
// played through in the table; Make Bank puts 64 sounds in a new bank window.
// One window for the program, which it keeps running as a document window does; UI thread only.

#include "framework/command_target.h"
#include "library/library.h"
#include "library/sound_catalogue.h"
#include "librarywin/library_window_services.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioInput;
class AudioPlayer;
class CVexalDoc;
class PreviewOutput;
class CommandMenus;
class EnginePreviewInstrument;
class RecordPreviewsDialog;
class LibraryAddJob;
class LibraryCounter;
class ListsPane;
class MarksEdits;
class SoundMarksEditor;
class QUndoStack;
class LibraryTableModel;
class LibraryTableView;
class PatchCompareDialog;
class VariantsDialog;
struct VariantGroup;
class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class SimilarityIndex;
class SoundsLikeIndex;
class SoundDetailsPane;
struct AddReport;
struct SnapshotInfo;

// Its menus are commands declared on the window (CommandTarget), enabled as the library, the
// selection and a running add allow.
class LibraryWindow : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    // Opens the library at databasePath; one that cannot be opened (a newer version, not a
    // library) shows why instead of the table and is never written.
    LibraryWindow(const LibraryWindowServices& services, std::string databasePath,
                  QWidget* parent = nullptr);
    // An add still running is cancelled and waited for (it stops after the file it reads).
    ~LibraryWindow() override;

    bool IsOpen() const { return m_library != nullptr; }
    // Why the library could not be opened; empty when it is open.
    QString OpenProblem() const { return m_openProblem; }

    // Adds files and folders on the add thread; refused while an add runs.
    bool AddPaths(const QStringList& paths);
    bool IsAdding() const { return m_job != nullptr; }
    void CancelAdd();
    // The last add's summary ("12 files added, 0 skipped, 1 damaged or unreadable").
    QString AddSummary() const { return m_addSummary; }

    // The current search again: what another program added meanwhile shows.
    void Refresh();
    // Why the table is not shown (the library failed while the window was open); empty when it
    // is shown.
    QString ProblemShown() const;
    // The selected sounds to the clipboard in the bank exchange formats.
    void CopySelection();
    void OpenRow(int row);
    // File > Open D50 Snapshot...: the memories kept by Downloads, the one chosen in a new bank
    // window, slot by slot as it arrived, ready to upload.
    void ChooseSnapshot();
    void OpenSnapshot(const SnapshotInfo& snapshot);
    // Replaces the rows with the sounds nearest to the one in row; BackToSearch returns.
    void ShowMoreLikeThis(int row);
    void BackToSearch();
    // View > Show Variants: the near-duplicates of the library in a dialog of their own.
    VariantsDialog* ShowVariants();
    // The group's sounds in the table (BackToSearch returns), the one with id selected.
    void ShowVariantGroup(const VariantGroup& group, std::int64_t id);
    void ToggleFavourite(int row);
    // The two selected sounds side by side, the upper row as A; nothing unless exactly two
    // rows are selected.
    PatchCompareDialog* CompareSelection();
    bool CanCompareSelection() const;

    // File > Record Previews: the sounds chosen (none: every sound without a preview) recorded
    // from the audio input of the settings, in a dialog of their own; nullptr, with a message
    // saying why, when no input is chosen or opens, or the D50's output is not open.
    RecordPreviewsDialog* RecordPreviews(const std::vector<std::int64_t>& chosen);
    // The sounds the command records: the selection when the user takes it, else all without one.
    void ChooseAndRecordPreviews();
    // View > Play Preview: the row's preview on the audio output; false (said in the status
    // bar) when it has none or it cannot be heard. A row chosen while the D50's output is not
    // open plays its preview this way.
    bool PlayPreview(int row);
    // View > Sounds Like This: the rows replaced by the sounds nearest to the row's by what
    // their previews measured; BackToSearch returns.
    void ShowSoundsLikeThis(int row);

    LibraryTableModel* Model() const { return m_model; }
    LibraryTableView* Table() const { return m_table; }
    QLineEdit* SearchField() const { return m_search; }
    // The sentence under the search field about a filter it did not understand; hidden when none.
    QLabel* SearchProblem() const { return m_searchProblem; }
    QComboBox* CategoryFilter() const { return m_category; }
    QCheckBox* FavouritesFilter() const { return m_favourites; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* CancelButton() const { return m_cancel; }
    QString CountText() const;
    // The count of a search with pages to come is made on a thread of its own: until it
    // arrives, CountText is empty.
    bool IsCounting() const;
    QString ProblemsText() const;

    // What the musician says of the selected sounds, each one step of the window's undo stack.
    // Refused with a sentence in the status bar (a tag of none but blanks).
    void AddTagToSelection(const QString& tag);
    void RemoveTagFromSelection(const QString& tag);
    void RateSelection(int rating);
    // An empty category gives the sounds their guessed one back; an empty note removes it.
    void SetCategoryOfSelection(const QString& category);
    void SetNoteOfSelection(const QString& note);
    QUndoStack& UndoStack();
    SoundMarksEditor* MarksEditor() const { return m_marks; }

    ListsPane* Lists() const { return m_lists; }
    QDockWidget* ListsDock() const { return m_listsDock; }
    // The list's sounds in the table, in its order (Back to Search returns); the arrow keys
    // play through them as through a search.
    void ShowList(std::int64_t id);
    // A new bank window of the first 64 of the selection (two or more rows), else of the rows
    // shown (a list, More Like This) or the search, in their order; the status bar says how
    // many did not fit.
    CVexalDoc* MakeBank();
    // File > Export Catalogue and Import Catalogue: what the musician said of the sounds, to
    // and from a file; false (and the reason in the status bar) when it did not go through.
    bool ExportCatalogueTo(const QString& path);
    bool ImportCatalogueFrom(const QString& path);
    QString MessageText() const;

    SoundDetailsPane* DetailsPane() const { return m_details; }
    QDockWidget* DetailsDock() const { return m_detailsDock; }
    // The View menu's Details: shows or hides the pane.
    QAction* DetailsAction() const;
    bool IsDetailsShown() const;

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void FillCategories();
    void RunSearch();
    // newRows: the rows were replaced (another search, a refresh) rather than a page added.
    void UpdateCount(bool newRows);
    void ShowCount();
    void PlayRow(int row);
    // Play: the current row's sound to the D50 again, then the test of the sound.
    void PlayCurrent();
    void OnAddProgress(std::size_t done, std::size_t total, const QString& path);
    void OnAddFinished(const AddReport& report, const QString& problem);
    void ChooseAndAdd(bool folder);
    // Runs work on the library; a failure (a damaged library, a disk gone) is shown in place of
    // the table, and every other window goes on as it was.
    template <typename Work> void Guarded(Work&& work);
    // The table again after a search or a refresh went through.
    void ShowTable();
    void ShowProblem(const QString& problem);
    void BuildDetails();
    // The pane again for the current row, once control is back in the event loop: keys held
    // down through the rows ask the library once for where they stop.
    void UpdateDetails();
    // Loaded at its first use.
    SimilarityIndex& Similarity();
    void StoreLayout() const;
    // The catalogue's parts of the window: the marks editor, the Lists pane, their commands.
    void BuildCatalogue();
    void DeclareCatalogueCommands();
    template <typename Edit> void EditSelection(const QString& text, Edit&& edit);
    void EditSounds(const std::vector<std::int64_t>& ids, const QString& text,
                    const std::function<void(SoundCatalogue&)>& edit);
    void OnEditRequested(std::int64_t id, int column, const QVariant& value);
    void OnMarksChanged(const std::vector<std::int64_t>& ids);
    void UpdateMarksEditor();
    void UpdateUndoTexts();
    void AskTag(bool add);
    void AskCategory();
    void AskNote();
    void EditCategories();
    QStringList CategoryNames();
    std::vector<std::int64_t> SelectedIds() const;

    PreviewOutput& Previews();

    LibraryWindowServices m_services;
    std::unique_ptr<AudioPlayer> m_player;      // when the services give no output
    std::unique_ptr<AudioInput> m_recordInput;  // while a recording runs
    std::unique_ptr<EnginePreviewInstrument> m_audition; // likewise
    QPointer<RecordPreviewsDialog> m_recording;
    std::unique_ptr<SoundsLikeIndex> m_soundsLike; // loaded at its first use
    CommandMenus* m_menus = nullptr;               // see BuildMenus
    std::string m_databasePath;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<SimilarityIndex> m_similarity; // see Similarity()
    QString m_openProblem;
    QString m_addSummary;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_problemPage = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchProblem = nullptr;
    QComboBox* m_category = nullptr;
    QCheckBox* m_favourites = nullptr;
    QPushButton* m_back = nullptr;
    LibraryTableModel* m_model = nullptr;
    LibraryTableView* m_table = nullptr;
    QPlainTextEdit* m_problems = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_count = nullptr;
    std::optional<std::int64_t> m_matches; // the sounds the rows shown belong to
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QDockWidget* m_detailsDock = nullptr;
    SoundDetailsPane* m_details = nullptr;
    SoundMarksEditor* m_marks = nullptr;
    std::optional<std::int64_t> m_marksId; // the sound the marks editor shows
    MarksEdits* m_edits = nullptr;         // while the library is open
    QDockWidget* m_listsDock = nullptr;
    ListsPane* m_lists = nullptr;
    std::optional<std::int64_t> m_shownList; // the list the table shows, if it shows one
    QTimer m_searchTimer;
    QTimer m_detailsTimer;
    LibraryAddJob* m_job = nullptr;
    std::unique_ptr<LibraryCounter> m_counter; // while the library is open
    bool m_restoring = false; // the current row is set again after a refresh: nothing plays
};
