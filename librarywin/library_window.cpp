#include "librarywin/library_window.h"
#include "librarywin/library_window_guarded.h"

#include "audio/audio_input.h"
#include "audio/engine_preview_instrument.h"
#include "audio/preview_output.h"
#include "codec/count_text.h"
#include "exchange/exchange_mime.h"
#include "exchange/patch_compare_dialog.h"
#include "framework/command_menus.h"
#include "framework/framework_host.h"
#include "framework/play_tool_bar.h"
#include "library/add_tally.h"
#include "library/library_access.h"
#include "library/library_sentence.h"
#include "library/search_filter.h"
#include "library/similarity_index.h"
#include "library/sort_columns.h"
#include "library/sounds_like_this.h"
#include "librarywin/library_add_job.h"
#include "librarywin/library_counter.h"
#include "librarywin/library_file_choice.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/library_window_guarded.h"
#include "librarywin/library_window_layout.h"
#include "librarywin/marks_edits.h"
#include "librarywin/record_previews_dialog.h"
#include "librarywin/snapshot_choice.h"
#include "librarywin/sound_blocks.h"
#include "librarywin/sound_details.h"
#include "librarywin/sound_details_pane.h"
#include "librarywin/variants_dialog.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/audition_feed.h"
#include "model/patch_bank.h"
#include "model/patch_record.h"
#include "opener/document_opener.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <set>

namespace {

constexpr int kTablePage = 0;
constexpr int kProblemPage = 1;

// More Like This shows a screenful of the nearest sounds.
constexpr std::size_t kSimilarCount = 100;
// A long add with many bad files lists the first ones; the summary line counts them all.
constexpr int kProblemsListed = 200;

constexpr int kNameWidth = 190;
constexpr int kToneWidth = 110;
constexpr int kCategoryWidth = 90;
constexpr int kSourcesWidth = 70;
constexpr int kSourceWidth = 150;
constexpr int kRatingWidth = 70;
constexpr int kTagsWidth = 110;
constexpr int kNoteWidth = 160;

QString AllCategories() {
    return QStringLiteral("All");
}

std::vector<std::string> ToStd(const QStringList& paths) {
    std::vector<std::string> result;
    for (const QString& path : paths) {
        result.push_back(path.toStdString());
    }
    return result;
}

} // namespace

void LibraryWindow::ShowTable() {
    m_pages->setCurrentIndex(kTablePage);
}

void LibraryWindow::ShowProblem(const QString& problem) {
    m_problemPage->setText(problem);
    m_pages->setCurrentIndex(kProblemPage);
}

QString LibraryWindow::ProblemShown() const {
    return m_pages->currentIndex() == kProblemPage ? m_problemPage->text() : QString();
}

LibraryWindow::LibraryWindow(const LibraryWindowServices& services, std::string databasePath,
                             QWidget* parent)
    : QMainWindow(parent), m_services(services), m_databasePath(std::move(databasePath)) {
    // A window of the program like a document window: closing the last document window while
    // this one is open (an add may be running in it) does not end the program.
    m_services.host.ViewCreated();
    setWindowTitle(QStringLiteral("Library - Vexal"));
    resize(Settings::library_DX(), Settings::library_DY());
    try {
        m_library = std::make_unique<Library>(m_databasePath);
    } catch (const std::exception& error) {
        m_openProblem = QString::fromStdString(UserSentence(m_databasePath, error));
    }
    BuildControls();
    BuildDetails();
    BuildCatalogue();
    BuildMenus();
    if (!m_library) {
        return;
    }
    m_counter = std::make_unique<LibraryCounter>(
        m_databasePath, [this](std::int64_t count, const QString& problem) {
            if (!problem.isEmpty()) {
                ShowProblem(problem);
                return;
            }
            m_matches = count;
            ShowCount();
        });
    Guarded([this] { FillCategories(); });
    if (m_services.library) {
        connect(m_services.library, &LibraryAccess::Changed, this, &LibraryWindow::Refresh);
    }
    // Keys typed in one go are searched once, when the event loop is back.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(0);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { RunSearch(); });
    m_detailsTimer.setSingleShot(true);
    m_detailsTimer.setInterval(0);
    connect(&m_detailsTimer, &QTimer::timeout, this, [this] { UpdateDetails(); });
    RunSearch();
}

LibraryWindow::~LibraryWindow() {
    // Nothing this window played goes on sounding.
    m_services.engine.Player().Silence();
    // The commands first: the table and the pane go with the window, and what they signal on
    // the way must not reach commands of a window that is half gone.
    delete m_menus;
    m_menus = nullptr;
    // The undo stack of the musician's edits tells of its clearing as it goes, which would reach
    // this window's members after they went.
    delete m_edits;
    m_edits = nullptr;
    StoreLayout();
    delete m_job; // waits for the add thread, whose work still reaches the database
    m_job = nullptr;
    delete m_recording.data(); // cancels and waits for the note under way, which uses the input
    m_recordInput.reset();
    m_counter.reset(); // stops its count and waits for its thread
    m_services.host.ViewDestroyed();
}

void LibraryWindow::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* filters = new QHBoxLayout;
    m_search = new QLineEdit(central);
    m_search->setObjectName(QStringLiteral("librarySearch"));
    m_search->setPlaceholderText(QStringLiteral(
        "Search names and notes, or filter: structure:5 keymode:split tag:choir rating:>=4"));
    m_search->setClearButtonEnabled(true);
    m_category = new QComboBox(central);
    m_category->setObjectName(QStringLiteral("libraryCategory"));
    m_favourites = new QCheckBox(QStringLiteral("F&avourites only"), central);
    m_back = new QPushButton(QStringLiteral("&Back to Search"), central);
    m_back->hide();
    filters->addWidget(m_search, 1);
    filters->addWidget(m_category);
    filters->addWidget(m_favourites);
    filters->addWidget(m_back);
    layout->addLayout(filters);
    m_searchProblem = new QLabel(central);
    m_searchProblem->setObjectName(QStringLiteral("librarySearchProblem"));
    m_searchProblem->setWordWrap(true);
    m_searchProblem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_searchProblem->hide();
    layout->addWidget(m_searchProblem);

    m_pages = new QStackedWidget(central);
    auto* tablePage = new QWidget(m_pages);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new LibraryTableView(tablePage);
    m_table->setObjectName(QStringLiteral("libraryTable"));
    m_problems = new QPlainTextEdit(tablePage);
    m_problems->setReadOnly(true);
    m_problems->setMaximumHeight(90);
    m_problems->hide();
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(m_problems);
    m_pages->addWidget(tablePage);

    m_problemPage = new QLabel(m_openProblem, m_pages);
    m_problemPage->setObjectName(QStringLiteral("libraryRefused"));
    m_problemPage->setWordWrap(true);
    m_problemPage->setAlignment(Qt::AlignCenter);
    m_problemPage->setMargin(24);
    m_pages->addWidget(m_problemPage);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    m_message = new QLabel(this);
    m_count = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->hide();
    statusBar()->addWidget(m_message, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);
    statusBar()->addPermanentWidget(m_count);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelAdd(); });

    if (!m_library) {
        m_pages->setCurrentIndex(kProblemPage);
        for (QWidget* control : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_category),
                                 static_cast<QWidget*>(m_favourites)}) {
            control->setEnabled(false);
        }
        return;
    }

    m_model = new LibraryTableModel(*m_library, this);
    m_table->setModel(m_model);
    m_table->setColumnWidth(LibraryTableModel::NameColumn, kNameWidth);
    m_table->setColumnWidth(LibraryTableModel::UpperToneColumn, kToneWidth);
    m_table->setColumnWidth(LibraryTableModel::LowerToneColumn, kToneWidth);
    m_table->setColumnWidth(LibraryTableModel::CategoryColumn, kCategoryWidth);
    m_table->setColumnWidth(LibraryTableModel::SourcesColumn, kSourcesWidth);
    m_table->setColumnWidth(LibraryTableModel::SourceColumn, kSourceWidth);
    m_table->setColumnWidth(LibraryTableModel::RatingColumn, kRatingWidth);
    m_table->setColumnWidth(LibraryTableModel::TagsColumn, kTagsWidth);
    m_table->setColumnWidth(LibraryTableModel::NoteColumn, kNoteWidth);
    // The name keeps its width and the note takes what the window gives beyond the other
    // columns: with every column the name squeezed to nothing when it took the rest.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(LibraryTableModel::NoteColumn,
                                                      QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionsMovable(true);
    RestoreColumns(*m_table->horizontalHeader(), Settings::library_Columns());
    // The table opens in the order the sounds were added; a click on a heading sorts by it. The
    // sources', tags' and note's columns have no order of their own: a click on them gives the
    // added order back.
    QHeaderView* header = m_table->horizontalHeader();
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [header](int section, Qt::SortOrder order) {
                if (SortColumnAtView(section) == SortColumn::Added) {
                    header->setSortIndicator(-1, order);
                }
            });
    setFocusProxy(m_table);

    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { RunSearch(); });
    connect(m_favourites, &QCheckBox::toggled, this, [this] { RunSearch(); });
    connect(m_back, &QPushButton::clicked, this, [this] { BackToSearch(); });
    // The search field hands Down and Enter on to the table, so a search typed is a key away
    // from playing its first sound.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_table->setFocus(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    PlayRow(current.row());
                    AuditionAfterChange(m_services.engine.Player());
                }
                m_detailsTimer.start();
            });
    connect(m_table, &LibraryTableView::OpenRequested, this, [this](int row) { OpenRow(row); });
    connect(m_table, &LibraryTableView::ExchangeFailed, this,
            [this](const std::exception_ptr& failure) {
                Guarded([&failure] { std::rethrow_exception(failure); });
            });
    // Queued: the view is in the middle of its scrolling when the model fails.
    connect(
        m_model, &LibraryTableModel::FetchFailed, this,
        [this](const QString& problem) { ShowProblem(problem); }, Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(false); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        UpdateCount(true);
        m_detailsTimer.start();
    });
}

void LibraryWindow::BuildDetails() {
    m_details = new SoundDetailsPane;
    m_detailsDock = new QDockWidget(QStringLiteral("Details"), this);
    m_detailsDock->setObjectName(QStringLiteral("libraryDetailsDock"));
    // Docked beside the table only, as the patch window's envelopes are.
    m_detailsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_detailsDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_detailsDock->setWidget(m_details);
    addDockWidget(Qt::RightDockWidgetArea, m_detailsDock);
    m_detailsDock->setVisible(Settings::library_DetailsShown() != 0);
    resizeDocks({m_detailsDock}, {Settings::library_DetailsDX()}, Qt::Horizontal);
    if (!m_library) {
        m_details->setEnabled(false);
        return;
    }
    connect(m_detailsDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The dock's own close button hides it as the View menu does.
        if (isVisible() && !visible) {
            Settings::Set_library_DetailsShown(0);
        }
        // Rows passed while it was hidden were never read into it.
        if (visible) {
            m_detailsTimer.start();
        }
    });
}

QAction* LibraryWindow::DetailsAction() const {
    return m_menus->Action(cmd::kLibraryDetails);
}

bool LibraryWindow::IsDetailsShown() const {
    return m_detailsDock->isVisibleTo(this);
}

void LibraryWindow::UpdateDetails() {
    UpdateMarksEditor();
    if (!m_library || !IsDetailsShown()) {
        return;
    }
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount()) {
        m_details->Clear();
        return;
    }
    Guarded([&] {
        const std::optional<SoundDetails> details =
            ReadSoundDetails(*m_library, Similarity(), m_model->Row(current.row()).id);
        if (details) {
            m_details->ShowSound(*details);
        } else {
            m_details->Clear();
        }
    });
}

SimilarityIndex& LibraryWindow::Similarity() {
    if (!m_similarity) {
        // Reads nothing now: a search reads the vectors kept in the library, and again only
        // once the library changed.
        m_similarity = std::make_unique<SimilarityIndex>();
        m_similarity->Load(*m_library);
    }
    return *m_similarity;
}

void LibraryWindow::StoreLayout() const {
    if (windowState() == Qt::WindowNoState) {
        Settings::Set_library_DX(width());
        Settings::Set_library_DY(height());
    }
    // A window never shown never laid the pane out: its width then is no choice of the user's.
    // A closed one is hidden by now, and its pane with it, but keeps the pane's last width.
    if (windowHandle() != nullptr && m_detailsDock->isVisibleTo(this)) {
        Settings::Set_library_DetailsDX(m_detailsDock->width());
    }
    if (m_library) {
        Settings::Set_library_Columns(ColumnsText(*m_table->horizontalHeader()));
    }
}

void LibraryWindow::BuildMenus() {
    m_menus = new CommandMenus(*this, [this](int command) { return FindCommand(command); });
    m_menus->Build(res::kLibraryResource);
    OnCommand(cmd::kFileClose, [this] { close(); });
    OnCommand(
        cmd::kLibraryDetails,
        [this] {
            const bool shown = !IsDetailsShown();
            m_detailsDock->setVisible(shown);
            if (m_library) {
                Settings::Set_library_DetailsShown(shown ? 1 : 0);
            }
        },
        {}, [this] { return IsDetailsShown(); });
    // The dock's own close button hides the pane too.
    connect(m_detailsDock, &QDockWidget::visibilityChanged, m_menus, &CommandMenus::Update);
    // A library that did not open declares nothing more, so the rest of the menus stay grey.
    if (m_library) {
        const auto notAdding = [this] { return !IsAdding(); };
        OnCommand(
            cmd::kLibraryAddFolder, [this] { ChooseAndAdd(true); }, notAdding);
        OnCommand(
            cmd::kLibraryAddFiles, [this] { ChooseAndAdd(false); }, notAdding);
        OnCommand(cmd::kOpenSnapshot, [this] { ChooseSnapshot(); });
        OnCommand(cmd::kLibraryRefresh, [this] { Refresh(); });
        OnCommand(cmd::kEditCopy, [this] { CopySelection(); });
        OnCommand(cmd::kLibraryFind, [this] {
            m_search->setFocus();
            m_search->selectAll();
        });
        OnCommand(
            cmd::kComparePatches, [this] { CompareSelection(); },
            [this] { return CanCompareSelection(); });
        OnCommand(cmd::kShowVariants, [this] { ShowVariants(); });
        OnCommand(
            cmd::kPlay, [this] { PlayCurrent(); },
            [this] {
                return m_services.engine.Player().CanPlay() && m_table->currentIndex().isValid();
            });
        DeclareCatalogueCommands();
        const auto hasRow = [this] { return m_table->currentIndex().isValid(); };
        OnCommand(
            cmd::kRecordPreviews, [this] { ChooseAndRecordPreviews(); },
            [this] { return m_recording.isNull(); });
        OnCommand(
            cmd::kPlayPreview, [this] { PlayPreview(m_table->currentIndex().row()); }, hasRow);
        OnCommand(
            cmd::kSoundsLikeThis, [this] { ShowSoundsLikeThis(m_table->currentIndex().row()); },
            hasRow);
        connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, m_menus,
                &CommandMenus::Update);
    }
    AddPlayToolBar(*this, m_menus->Action(cmd::kPlay));
    m_menus->Update();
}

void LibraryWindow::PlayCurrent() {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        return;
    }
    PlayRow(current.row());
    PlayAudition(m_services.engine.Player());
}

void LibraryWindow::FillCategories() {
    const QString chosen = m_category->currentText();
    const std::vector<std::string> categories = SoundCatalogue(*m_library).Categories();
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    m_category->addItem(AllCategories());
    for (const std::string& category : categories) {
        m_category->addItem(QString::fromStdString(category));
    }
    const int index = m_category->findText(chosen);
    m_category->setCurrentIndex(index < 0 ? 0 : index);
}

void LibraryWindow::RunSearch() {
    if (!m_library) {
        return;
    }
    m_searchTimer.stop();
    m_back->hide();
    m_shownList.reset();
    ParsedSearch parsed = ParseSearch(m_search->text().toStdString());
    m_searchProblem->setText(QString::fromStdString(parsed.problem));
    m_searchProblem->setVisible(!parsed.problem.empty());
    // A text being typed is often a filter half written: the rows of the last search that was
    // understood stay until it is whole.
    if (!parsed.problem.empty()) {
        return;
    }
    SearchQuery query;
    query.text = std::move(parsed.words);
    query.filters = std::move(parsed.filters);
    query.category =
        m_category->currentIndex() <= 0 ? std::string() : m_category->currentText().toStdString();
    query.favouritesOnly = m_favourites->isChecked();
    Guarded([&] {
        m_model->SetQuery(query);
        ShowTable();
    });
}

void LibraryWindow::Refresh() {
    if (!m_library) {
        return;
    }
    const QModelIndex current = m_table->currentIndex();
    const std::int64_t currentId = current.isValid() ? m_model->Row(current.row()).id : 0;
    Guarded([this] { FillCategories(); });
    RunSearch();
    // The sound the user stood on stays chosen when it is still among the first rows. It is not
    // played again: a refresh after an add may come while the user plays in another window.
    const int row = currentId != 0 ? m_model->RowOf(currentId) : -1;
    if (row >= 0) {
        m_restoring = true;
        m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
        m_restoring = false;
    }
}

void LibraryWindow::UpdateCount(bool newRows) {
    // A search whose every row is fetched counts its rows; one with pages to come is counted by
    // the library, once, on the counter's thread: a search that matches most of a large library
    // takes longer to count than its first page to show. Fetching a page changes nothing of it.
    if (!m_counter) {
        return;
    }
    if (!m_model->canFetchMore(QModelIndex())) {
        m_counter->Forget();
        m_matches = m_model->rowCount();
    } else if (newRows) {
        m_matches.reset();
        m_counter->Count(m_model->Query());
    }
    ShowCount();
}

void LibraryWindow::ShowCount() {
    if (!m_matches) {
        m_count->clear();
        return;
    }
    const std::string_view noun = CountNoun(*m_matches, "sound", "sounds");
    m_count->setText(QStringLiteral("%L1 %2")
                         .arg(*m_matches)
                         .arg(QLatin1String(noun.data(), static_cast<qsizetype>(noun.size()))));
}

bool LibraryWindow::IsCounting() const {
    return m_counter && m_counter->IsCounting();
}

QString LibraryWindow::CountText() const {
    return m_count->text();
}

QString LibraryWindow::ProblemsText() const {
    return m_problems->isHidden() ? QString() : m_problems->toPlainText();
}

void LibraryWindow::PlayRow(int row) {
    // While previews are recorded, the D50 plays what the recording sends, nothing else.
    if (m_restoring || m_recording) {
        return;
    }
    Guarded([&] {
        const std::optional<d50::PatchData> bytes = m_library->SoundBytes(m_model->Row(row).id);
        if (!bytes) {
            return;
        }
        // Without the instrument, the library is heard through its previews.
        if (!m_services.engine.IsOutputOpen()) {
            PlayPreview(row);
            return;
        }
        m_services.engine.WriteEditBuffer(bytes->data(), bytes->size(), 0);
        // The D50 plays this window's sound now: whichever document window comes to the front
        // next sends its own patch again, as it does after another document window.
        m_services.host.SetLastActivatedView(nullptr);
    });
}

void LibraryWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_library) {
        return;
    }
    // Coming back from a document window that played its own patch: this window's sound plays
    // again, as a bank window's current slot does.
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid() && m_services.host.LastActivatedView() != nullptr) {
        PlayRow(current.row());
    }
}

void LibraryWindow::OpenRow(int row) {
    if (!m_library || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    Guarded([&] {
        const std::optional<d50::PatchData> bytes = m_library->SoundBytes(m_model->Row(row).id);
        if (!bytes) {
            return;
        }
        PatchRecord record;
        record.Load(bytes->data());
        m_services.opener.OpenPatchFromRecord(record);
    });
}

void LibraryWindow::ChooseSnapshot() {
    std::vector<SnapshotInfo> snapshots;
    bool listed = false;
    Guarded([&] {
        snapshots = MemorySnapshots(*m_library);
        listed = true;
    });
    if (!listed) {
        return;
    }
    SnapshotChoice choice(std::move(snapshots), this);
    if (choice.exec() != QDialog::Accepted) {
        return;
    }
    if (const std::optional<SnapshotInfo> chosen = choice.Chosen()) {
        OpenSnapshot(*chosen);
    }
}

void LibraryWindow::OpenSnapshot(const SnapshotInfo& snapshot) {
    Guarded([&] {
        m_services.opener.OpenKeptBank(QString::fromStdString(snapshot.name),
                                       SnapshotBank(*m_library, snapshot.id));
    });
}

void LibraryWindow::CopySelection() {
    Guarded([&] {
        const std::vector<std::int64_t> ids = m_model->SoundIds(m_table->SelectedRows());
        exchange::SetClipboard(SoundBlocks(*m_library, ids));
    });
}

bool LibraryWindow::CanCompareSelection() const {
    return m_library && m_table->SelectedRows().size() == 2;
}

PatchCompareDialog* LibraryWindow::CompareSelection() {
    if (!CanCompareSelection()) {
        return nullptr;
    }
    PatchCompareDialog* dialog = nullptr;
    Guarded([&] {
        const std::vector<int> rows = m_table->SelectedRows();
        const SoundRow a = m_model->Row(rows[0]);
        const SoundRow b = m_model->Row(rows[1]);
        const std::optional<d50::PatchData> bytesA = m_library->SoundBytes(a.id);
        const std::optional<d50::PatchData> bytesB = m_library->SoundBytes(b.id);
        if (!bytesA || !bytesB) {
            return;
        }
        dialog = ShowPatchComparison(this, QString::fromStdString(a.name), bytesA->data(),
                                     QString::fromStdString(b.name), bytesB->data());
    });
    return dialog;
}

void LibraryWindow::ShowMoreLikeThis(int row) {
    if (!m_library || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    Guarded([&] {
        const SoundRow chosen = m_model->Row(row);
        std::vector<std::int64_t> nearIds;
        for (const SimilarSound& near : Similarity().Nearest(chosen.id, kSimilarCount)) {
            nearIds.push_back(near.id);
        }
        std::vector<SoundRow> rows{chosen};
        for (SoundRow& near : m_library->Sounds(nearIds)) {
            rows.push_back(std::move(near));
        }
        m_model->ShowRows(std::move(rows));
        m_back->show();
        m_message->setText(
            QStringLiteral("Sounds like %1").arg(QString::fromStdString(chosen.name)));
        m_table->setCurrentIndex(m_model->index(0, 0));
    });
}

VariantsDialog* LibraryWindow::ShowVariants() {
    if (!m_library) {
        return nullptr;
    }
    VariantsDialog* dialog = nullptr;
    Guarded([&] {
        std::vector<VariantGroup> groups = FindVariantGroups(*m_library);
        dialog = new VariantsDialog(std::move(groups), this);
    });
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &VariantsDialog::SoundChosen, this, [this, dialog](int group, std::int64_t id) {
        ShowVariantGroup(dialog->Groups().at(static_cast<std::size_t>(group)), id);
    });
    connect(dialog, &VariantsDialog::SoundActivated, this,
            [this, dialog](int group, std::int64_t id) {
                ShowVariantGroup(dialog->Groups().at(static_cast<std::size_t>(group)), id);
                OpenRow(m_model->RowOf(id));
            });
    dialog->show();
    return dialog;
}

void LibraryWindow::ShowVariantGroup(const VariantGroup& group, std::int64_t id) {
    std::vector<SoundRow> rows{group.head};
    for (const VariantMember& member : group.members) {
        rows.push_back(member.sound);
    }
    m_model->ShowRows(std::move(rows));
    ShowTable();
    m_back->show();
    m_message->setText(
        QStringLiteral("Variants of %1").arg(QString::fromStdString(group.head.name)));
    const int row = m_model->RowOf(id);
    if (row >= 0) {
        m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
}

void LibraryWindow::BackToSearch() {
    m_message->clear();
    RunSearch();
}

void LibraryWindow::ToggleFavourite(int row) {
    if (!m_library || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    Guarded([&] {
        const SoundRow& sound = m_model->Row(row);
        m_library->SetFavourite(sound.id, !sound.favourite);
        m_model->SetFavourite(row, !sound.favourite);
    });
}

void LibraryWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_library || !m_table->isAncestorOf(childAt(mapFromGlobal(event->globalPos())))) {
        return;
    }
    const QModelIndex index =
        m_table->indexAt(m_table->viewport()->mapFromGlobal(event->globalPos()));
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("&Open"));
    QAction* copy = menu.addAction(QStringLiteral("&Copy"));
    menu.addSeparator();
    QAction* favourite = menu.addAction(QStringLiteral("&Favourite"));
    favourite->setCheckable(true);
    favourite->setChecked(m_model->Row(row).favourite);
    QAction* similar = menu.addAction(QStringLiteral("More &Like This"));
    QAction* soundsLike = menu.addAction(QStringLiteral("Sounds Like &This"));
    QAction* preview = menu.addAction(QStringLiteral("Play Pre&view"));
    menu.addSeparator();
    QAction* compare = menu.addAction(ComparePatchesText());
    compare->setEnabled(m_menus->IsEnabled(cmd::kComparePatches));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == open) {
        OpenRow(row);
    } else if (chosen == copy) {
        m_menus->Run(cmd::kEditCopy);
    } else if (chosen == favourite) {
        ToggleFavourite(row);
    } else if (chosen == similar) {
        ShowMoreLikeThis(row);
    } else if (chosen == soundsLike) {
        ShowSoundsLikeThis(row);
    } else if (chosen == preview) {
        PlayPreview(row);
    } else if (chosen == compare) {
        m_menus->Run(cmd::kComparePatches);
    }
}

void LibraryWindow::ChooseAndAdd(bool folder) {
    if (IsAdding()) {
        return;
    }
    const QStringList paths =
        folder ? LibraryFileChoice::ChooseFolder(this) : LibraryFileChoice::ChooseFiles(this);
    if (!paths.isEmpty()) {
        AddPaths(paths);
    }
}

bool LibraryWindow::AddPaths(const QStringList& paths) {
    if (!m_library || IsAdding() || paths.isEmpty()) {
        return false;
    }
    m_problems->clear();
    m_problems->hide();
    m_progress->setRange(0, 0); // until the files are counted
    m_progress->show();
    m_cancel->setEnabled(true);
    m_cancel->show();
    m_message->setText(QStringLiteral("Adding..."));
    LibraryAddJob::Callbacks callbacks;
    callbacks.progress = [this](const AddProgress& progress) {
        OnAddProgress(progress.filesDone, progress.filesTotal,
                      QString::fromStdString(progress.path));
    };
    callbacks.finished = [this](const AddReport& report, const QString& problem) {
        OnAddFinished(report, problem);
    };
    m_job = new LibraryAddJob(m_databasePath, ToStd(paths), std::move(callbacks), this);
    m_menus->Update();
    return true;
}

void LibraryWindow::CancelAdd() {
    if (m_job) {
        m_job->Cancel();
        m_cancel->setEnabled(false);
        m_message->setText(QStringLiteral("Cancelling..."));
    }
}

void LibraryWindow::OnAddProgress(std::size_t done, std::size_t total, const QString& path) {
    if (m_job && m_job->IsCancelled()) {
        return;
    }
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    m_message->setText(QStringLiteral("Adding %1").arg(path));
}

void LibraryWindow::OnAddFinished(const AddReport& report, const QString& problem) {
    // The job's own call is on the stack: it goes once control is back in the event loop.
    m_job->deleteLater();
    m_job = nullptr;
    m_menus->Update();
    m_progress->hide();
    m_cancel->hide();

    const AddTally tally = TallyAdd(report);
    const std::string_view files = CountNoun(tally.added, "file", "files");
    m_addSummary = QStringLiteral("%L1 %2 added, %L3 skipped, %L4 damaged or unreadable")
                       .arg(tally.added)
                       .arg(QLatin1String(files.data(), static_cast<qsizetype>(files.size())))
                       .arg(tally.skipped)
                       .arg(tally.damaged);
    if (report.cancelled) {
        m_addSummary.prepend(QStringLiteral("Cancelled: "));
    }
    m_message->setText(m_addSummary);

    QStringList lines;
    for (const FileResult& file : report.files) {
        if ((file.outcome == FileOutcome::Damaged || file.outcome == FileOutcome::Unreadable) &&
            lines.size() < kProblemsListed) {
            lines.append(QString::fromStdString(file.path + ": " + file.problem));
        }
    }
    if (!problem.isEmpty()) {
        lines.prepend(problem);
    }
    if (!lines.isEmpty()) {
        m_problems->setPlainText(lines.join(QLatin1Char('\n')));
        m_problems->show();
    }
    if (!m_model->IsFixedList()) {
        Refresh();
    }
}
