// The Library window's catalogue: what the musician says of its sounds (edited in the table, in
// the details pane and for a selection from the Sound menu, each edit one step of the window's
// undo stack), the Lists pane and the lists shown in the table, and banks made of sounds.

#include "librarywin/library_window.h"
#include "librarywin/library_window_guarded.h"

#include "codec/count_text.h"
#include "framework/command_menus.h"
#include "framework/file_dialogs.h"
#include "library/catalogue_file.h"
#include "library/library_sentence.h"
#include "library/sound_lists.h"
#include "librarywin/catalogue_delegate.h"
#include "librarywin/category_list_dialog.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/lists_pane.h"
#include "librarywin/make_bank.h"
#include "librarywin/marks_edits.h"
#include "librarywin/sound_details_pane.h"
#include "librarywin/sound_marks_editor.h"
#include "opener/document_opener.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <exception>

namespace {

// The table's inline editors write these through the same steps as the Sound menu.
QString ColumnEditText(int column) {
    // Any other column counts as the note, as it does in OnEditRequested. A new editable column
    // needs a case in both switches, or its edits would be written to the note under the name Edit
    // Note.
    switch (column) {
    case LibraryTableModel::CategoryColumn:
        return QStringLiteral("Set Category");
    case LibraryTableModel::RatingColumn:
        return QStringLiteral("Rate");
    case LibraryTableModel::TagsColumn:
        return QStringLiteral("Edit Tags");
    default:
        return QStringLiteral("Edit Note");
    }
}

} // namespace

// Needs the table, the model, the details pane and its dock to be built already. When the library
// did not open, the panes are still laid out but the marks editor is disabled, m_edits stays null
// and none of the signals below are connected, so code that reaches for m_edits must allow for
// that or run only with an open library.
void LibraryWindow::BuildCatalogue() {
    // The marks stand above the details, in the same dock.
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_marks = new SoundMarksEditor(pane);
    layout->addWidget(m_marks);
    m_details->setParent(pane);
    // The stretch of 1 gives the details the spare height; the marks editor, added without one,
    // keeps to the height it asks for.
    layout->addWidget(m_details, 1);
    m_detailsDock->setWidget(pane);

    // The pane gets a function rather than a list of ids, so that it reads the selection as it
    // stands at the moment it asks.
    m_lists = new ListsPane([this] { return SelectedIds(); });
    m_listsDock = new QDockWidget(QStringLiteral("Lists"), this);
    // QMainWindow saves and restores the place of a dock by its object name, so a layout saved
    // under one name is not found under another.
    m_listsDock->setObjectName(QStringLiteral("libraryListsDock"));
    m_listsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_listsDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_listsDock->setWidget(m_lists);
    addDockWidget(Qt::LeftDockWidgetArea, m_listsDock);
    // Set before visibilityChanged is connected below, so that applying the stored setting cannot
    // write it again.
    m_listsDock->setVisible(Settings::library_ListsShown() != 0);
    if (!m_library) {
        m_marks->setEnabled(false);
        return;
    }
    m_edits = new MarksEdits(*m_library, this);
    m_lists->SetLibrary(m_library.get());
    m_table->setItemDelegate(new CatalogueDelegate([this] { return CategoryNames(); }, m_table));
    // Double-click opens a sound: an edit in place starts with F2.
    m_table->setEditTriggers(QAbstractItemView::EditKeyPressed);

    connect(m_model, &LibraryTableModel::EditRequested, this, &LibraryWindow::OnEditRequested);
    connect(m_edits, &MarksEdits::Changed, this, &LibraryWindow::OnMarksChanged);
    // The failure arrives as a stored exception. Throwing it again inside Guarded gives it the
    // same handling as a failure in a direct call on the library, and keeps it from travelling
    // through Qt's signal code, which does not support exceptions.
    connect(m_edits, &MarksEdits::Failed, this, [this](const std::exception_ptr& failure) {
        Guarded([&failure] { std::rethrow_exception(failure); });
    });
    connect(&m_edits->Stack(), &QUndoStack::indexChanged, this, [this] { UpdateUndoTexts(); });
    // Makes a slot for the marks editor from a pair: the name of the undo step and the function
    // that writes the value. The inner lambda takes its value as auto, so one form serves the
    // texts and the integer rating. The pair is captured by copy because the slot lives on after
    // BuildCatalogue returns. With no sound in the editor m_marksId is empty and the edit is
    // dropped.
    const auto currentMarks = [this](auto&& edit) {
        return [this, edit](const auto& value) {
            if (m_marksId) {
                EditSounds({*m_marksId}, edit.first, [&](SoundCatalogue& catalogue) {
                    edit.second(catalogue, *m_marksId, value);
                });
            }
        };
    };
    connect(m_marks, &SoundMarksEditor::CategoryEdited, this,
            currentMarks(std::pair(QStringLiteral("Set Category"),
                                   [](SoundCatalogue& c, std::int64_t id, const QString& v) {
                                       c.SetCategory({id}, v.toStdString());
                                   })));
    connect(m_marks, &SoundMarksEditor::RatingEdited, this,
            currentMarks(std::pair(QStringLiteral("Rate"), [](SoundCatalogue& c, std::int64_t id,
                                                              int v) { c.SetRating({id}, v); })));
    connect(m_marks, &SoundMarksEditor::TagsEdited, this,
            currentMarks(std::pair(QStringLiteral("Edit Tags"),
                                   [](SoundCatalogue& c, std::int64_t id, const QString& v) {
                                       c.SetTags({id}, TagsOfText(v.toStdString()));
                                   })));
    connect(m_marks, &SoundMarksEditor::NoteEdited, this,
            currentMarks(std::pair(QStringLiteral("Edit Note"),
                                   [](SoundCatalogue& c, std::int64_t id, const QString& v) {
                                       c.SetNote({id}, v.toStdString());
                                   })));

    connect(m_lists, &ListsPane::ListChosen, this, [this](std::int64_t id) { ShowList(id); });
    // An empty m_shownList equals no id, so while the table shows a search a change to a list
    // leaves the rows alone.
    connect(m_lists, &ListsPane::ListChanged, this, [this](std::int64_t id) {
        if (m_shownList == id) {
            ShowList(id);
        }
    });
    connect(m_lists, &ListsPane::Failed, this, [this](const std::exception_ptr& failure) {
        Guarded([&failure] { std::rethrow_exception(failure); });
    });
    connect(m_listsDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // A dock also reports itself hidden when the whole window is hidden or closed. Asking
        // isVisible of the window tells the two apart: 0 is stored when the dock goes while the
        // window stays, and closing the window leaves the setting as it was. Showing the dock is
        // stored by the Lists command instead.
        if (isVisible() && !visible) {
            Settings::Set_library_ListsShown(0);
        }
    });
}

// Call it with the library open, after BuildCatalogue and once m_menus is set: the connections at
// the end use m_edits and m_menus straight away.
void LibraryWindow::DeclareCatalogueCommands() {
    OnCommand(
        cmd::kLibraryLists,
        [this] {
            // isVisibleTo asks whether the dock would show if the window did, so the toggle and
            // its check mark are right even while the window itself is hidden.
            const bool shown = !m_listsDock->isVisibleTo(this);
            m_listsDock->setVisible(shown);
            Settings::Set_library_ListsShown(shown ? 1 : 0);
        },
        {}, [this] { return m_listsDock->isVisibleTo(this); });
    // The dock can also be closed by its own button, without the command; this keeps the check
    // mark in step.
    connect(m_listsDock, &QDockWidget::visibilityChanged, m_menus, &CommandMenus::Update);
    const auto selected = [this] { return !m_table->SelectedRows().empty(); };
    OnCommand(
        cmd::kEditUndo, [this] { m_edits->Stack().undo(); },
        [this] { return m_edits->Stack().canUndo(); });
    OnCommand(
        cmd::kEditRedo, [this] { m_edits->Stack().redo(); },
        [this] { return m_edits->Stack().canRedo(); });
    OnCommand(
        cmd::kLibraryAddTag, [this] { AskTag(true); }, selected);
    OnCommand(
        cmd::kLibraryRemoveTag, [this] { AskTag(false); }, selected);
    OnCommand(
        cmd::kLibrarySetCategory, [this] { AskCategory(); }, selected);
    OnCommand(
        cmd::kLibraryEditNote, [this] { AskNote(); }, selected);
    // Relies on the rating commands having consecutive ids that start at kLibraryRateNone: a
    // rating of 3 is declared as kLibraryRateNone + 3. The rating is captured by value, so each
    // command keeps its own.
    for (int rating = 0; rating <= kHighestRating; ++rating) {
        OnCommand(
            cmd::kLibraryRateNone + rating, [this, rating] { RateSelection(rating); }, selected);
    }
    OnCommand(
        cmd::kLibraryNewList,
        [this] {
            // Brings the pane into view for the new list without storing that in the settings,
            // which only the Lists command sets to shown.
            m_listsDock->setVisible(true);
            const QString name = QInputDialog::getText(this, QStringLiteral("New List"),
                                                       QStringLiteral("Name of the list:"));
            // A cancelled dialog returns a null string. An empty name confirmed with OK is not
            // null, so it goes on to CreateList, and what Problem says is shown if that returns
            // false.
            if (!name.isNull() && !m_lists->CreateList(name)) {
                m_message->setText(m_lists->Problem());
            }
        },
        selected);
    OnCommand(
        cmd::kLibraryMakeBank, [this] { MakeBank(); }, [this] { return m_model->rowCount() > 0; });
    OnCommand(cmd::kLibraryCategories, [this] { EditCategories(); });
    // Shared by export and import; each command captures its own copy, since they run long after
    // this function has returned.
    const FileDialogRequest catalogueFile{this,
                                          QStringLiteral("Catalogue (*.json)|*.json||"),
                                          QStringLiteral("json"),
                                          QStringLiteral("catalogue.json"),
                                          {}};
    OnCommand(cmd::kLibraryExportCatalogue, [this, catalogueFile] {
        if (const std::optional<QString> path = FileDialogs::GetSaveFileName(catalogueFile)) {
            ExportCatalogueTo(*path);
        }
    });
    OnCommand(cmd::kLibraryImportCatalogue, [this, catalogueFile] {
        if (const std::optional<QString> path = FileDialogs::GetOpenFileName(catalogueFile)) {
            ImportCatalogueFrom(*path);
        }
    });
    // Undo and Redo are enabled by the state of the stack, so the menus are updated whenever its
    // index moves.
    connect(&m_edits->Stack(), &QUndoStack::indexChanged, m_menus, &CommandMenus::Update);
    // Sets the texts once for the stack as it is now; from then on the connection made in
    // BuildCatalogue does so at each step.
    UpdateUndoTexts();
}

// m_edits exists only while the library is open, so check IsOpen before calling this.
QUndoStack& LibraryWindow::UndoStack() {
    return m_edits->Stack();
}

QString LibraryWindow::MessageText() const {
    return m_message->text();
}

std::vector<std::int64_t> LibraryWindow::SelectedIds() const {
    return m_model != nullptr ? m_model->SoundIds(m_table->SelectedRows())
                              : std::vector<std::int64_t>{};
}

// If the library fails midway, Guarded deals with the failure and the names read so far are
// returned, possibly none. The library must be open: it is dereferenced without a check.
QStringList LibraryWindow::CategoryNames() {
    QStringList names;
    Guarded([&] {
        for (const std::string& name : SoundCatalogue(*m_library).Categories()) {
            names.append(QString::fromStdString(name));
        }
    });
    return names;
}

// The way to the undo stack for the table's editors, the marks editor and the Sound menu. The
// edits passed in capture their callers' locals by reference, so they may be run during this call
// but must not be kept for later.
void LibraryWindow::EditSounds(const std::vector<std::int64_t>& ids, const QString& text,
                               const std::function<void(SoundCatalogue&)>& edit) {
    // m_edits is null when the library did not open. Without sounds there is nothing to change, so
    // no empty step is put on the stack.
    if (!m_edits || ids.empty()) {
        return;
    }
    try {
        m_edits->Apply(ids, text, edit);
    } catch (const LibraryError& error) {
        // The catalogue's own refusal is the user's to mend; SQLite's is the library failing.
        if (!error.SqliteMessage().empty()) {
            // Left to the caller: EditSelection and OnEditRequested run this inside Guarded, which
            // shows the failure in place of the table.
            throw;
        }
        m_message->setText(QString::fromUtf8(error.what()));
    }
}

// Takes the selected ids for the undo step, while the edits below ask SelectedIds again as they
// run. Both must see the same selection, so nothing may change it in between. The template is
// defined in this source file, so it can be used only here.
template <typename Edit> void LibraryWindow::EditSelection(const QString& text, Edit&& edit) {
    const std::vector<std::int64_t> ids = SelectedIds();
    Guarded([&] { EditSounds(ids, text, edit); });
}

void LibraryWindow::AddTagToSelection(const QString& tag) {
    // Trimming is for the name of the step alone: " pad " reads as "Add Tag pad", while the
    // catalogue receives the text as typed.
    EditSelection(QStringLiteral("Add Tag %1").arg(tag.trimmed()),
                  [&](SoundCatalogue& c) { c.AddTag(SelectedIds(), tag.toStdString()); });
}

void LibraryWindow::RemoveTagFromSelection(const QString& tag) {
    EditSelection(QStringLiteral("Remove Tag %1").arg(tag.trimmed()),
                  [&](SoundCatalogue& c) { c.RemoveTag(SelectedIds(), tag.toStdString()); });
}

void LibraryWindow::RateSelection(int rating) {
    // A rating of 0 takes the rating away, so the step is named "No Rating"; 3 gives "Rate 3".
    EditSelection(rating == 0 ? QStringLiteral("No Rating") : QStringLiteral("Rate %1").arg(rating),
                  [&](SoundCatalogue& c) { c.SetRating(SelectedIds(), rating); });
}

void LibraryWindow::SetCategoryOfSelection(const QString& category) {
    EditSelection(QStringLiteral("Set Category"),
                  [&](SoundCatalogue& c) { c.SetCategory(SelectedIds(), category.toStdString()); });
}

void LibraryWindow::SetNoteOfSelection(const QString& note) {
    EditSelection(QStringLiteral("Edit Note"),
                  [&](SoundCatalogue& c) { c.SetNote(SelectedIds(), note.toStdString()); });
}

// Receives an edit made in a table cell, for that one sound whatever else is selected. The cases
// must match those of ColumnEditText, so that the undo step is named after what was written.
void LibraryWindow::OnEditRequested(std::int64_t id, int column, const QVariant& value) {
    Guarded([&] {
        EditSounds({id}, ColumnEditText(column), [&](SoundCatalogue& c) {
            const std::string text = value.toString().toStdString();
            switch (column) {
            case LibraryTableModel::CategoryColumn:
                c.SetCategory({id}, text);
                break;
            case LibraryTableModel::RatingColumn:
                c.SetRating({id}, value.toInt());
                break;
            case LibraryTableModel::TagsColumn:
                c.SetTags({id}, TagsOfText(text));
                break;
            default:
                c.SetNote({id}, text);
                break;
            }
        });
    });
}

// Brings the window up to date after marks have changed. The model rereads its rows first, because
// UpdateMarksEditor takes the marks from the model's row and would otherwise show the old ones.
// The category filter is filled again since an edit can bring in a category or leave one without
// sounds. The editor is touched only if its own sound is among those changed.
void LibraryWindow::OnMarksChanged(const std::vector<std::int64_t>& ids) {
    Guarded([&] {
        m_model->Reread(ids);
        FillCategories();
    });
    if (m_marksId && std::find(ids.begin(), ids.end(), *m_marksId) != ids.end()) {
        UpdateMarksEditor();
    }
    m_lists->Reload();
}

// Puts the current row's sound in the marks editor and remembers its id, which is where edits made
// in the editor are written. Without a library or a valid current row the id is emptied with the
// editor, so that a late edit cannot land on the sound shown before.
void LibraryWindow::UpdateMarksEditor() {
    const QModelIndex current = m_table->currentIndex();
    if (!m_library || !current.isValid() || current.row() >= m_model->rowCount()) {
        m_marksId.reset();
        m_marks->Clear();
        return;
    }
    const SoundRow& row = m_model->Row(current.row());
    m_marksId = row.id;
    m_marks->ShowSound(row, CategoryNames());
}

void LibraryWindow::UpdateUndoTexts() {
    // The stack clears itself as the window goes, after the menus.
    if (m_menus == nullptr) {
        return;
    }
    // Adds the name of the step to the command: "&Undo" with the step "Rate 3" becomes "&Undo Rate
    // 3", and with nothing to undo it stays "&Undo".
    const auto label = [](const QString& step, const QString& text) {
        return step.isEmpty() ? text : text + QLatin1Char(' ') + step;
    };
    QUndoStack& stack = m_edits->Stack();
    if (QAction* undo = m_menus->Action(cmd::kEditUndo)) {
        undo->setText(
            label(stack.canUndo() ? stack.undoText() : QString(), QStringLiteral("&Undo")));
    }
    if (QAction* redo = m_menus->Action(cmd::kEditRedo)) {
        redo->setText(
            label(stack.canRedo() ? stack.redoText() : QString(), QStringLiteral("&Redo")));
    }
}

void LibraryWindow::AskTag(bool add) {
    const QString title = add ? QStringLiteral("Add Tag") : QStringLiteral("Remove Tag");
    const QString tag =
        QInputDialog::getText(this, title,
                              add ? QStringLiteral("Tag for the selected sounds:")
                                  : QStringLiteral("Tag to take from the selected sounds:"));
    // Null means cancelled. An empty tag confirmed with OK goes on, and the refusal is told in the
    // status bar by EditSounds.
    if (tag.isNull()) {
        return;
    }
    if (add) {
        AddTagToSelection(tag);
    } else {
        RemoveTagFromSelection(tag);
    }
}

void LibraryWindow::AskCategory() {
    bool chosen = false;
    // The list is editable, so a category not yet in it can be typed. The chosen flag tells Cancel
    // from OK, because an empty answer has a meaning of its own here.
    const QString category = QInputDialog::getItem(
        this, QStringLiteral("Set Category"),
        QStringLiteral("Category of the selected sounds (empty: the guessed one):"),
        CategoryNames(), 0, true, &chosen);
    if (chosen) {
        SetCategoryOfSelection(category);
    }
}

void LibraryWindow::AskNote() {
    bool chosen = false;
    // The dialog starts from the note of the current row, but what is confirmed replaces the note
    // of every selected sound.
    const QString current =
        m_table->currentIndex().isValid()
            ? QString::fromStdString(m_model->Row(m_table->currentIndex().row()).note)
            : QString();
    const QString note = QInputDialog::getMultiLineText(
        this, QStringLiteral("Edit Note"),
        QStringLiteral("Note of the selected sounds (empty: none):"), current, &chosen);
    if (chosen) {
        SetNoteOfSelection(note);
    }
}

void LibraryWindow::EditCategories() {
    CategoryListDialog dialog(*m_library, this);
    dialog.exec();
    // Done however the dialog was closed, as its result is not asked for.
    Refresh();
}

// Reads the rows and the name before touching the table, so a failing read leaves the model and
// m_shownList as they were. Also called again for the list already shown when that list changes.
void LibraryWindow::ShowList(std::int64_t id) {
    if (!m_library) {
        return;
    }
    Guarded([&] {
        SoundLists lists(*m_library);
        std::vector<SoundRow> rows = lists.Rows(id);
        QString name;
        for (const SoundList& list : lists.All()) {
            if (list.id == id) {
                // If no list has this id, the name stays empty and the message reads just "List ".
                name = QString::fromStdString(list.name);
            }
        }
        m_model->ShowRows(std::move(rows));
        // Remembered so that a change to this list shows it again and Make Bank can name the list
        // as its source.
        m_shownList = id;
        ShowTable();
        m_back->show();
        m_message->setText(QStringLiteral("List %1").arg(name));
    });
}

// Two layers of handling: the catalogue's own refusals are told in the status bar, while errors
// that carry an SQLite message are thrown on to Guarded. Either way done stays false.
bool LibraryWindow::ExportCatalogueTo(const QString& path) {
    bool done = false;
    Guarded([&] {
        try {
            ExportCatalogue(*m_library, path.toStdString());
            m_message->setText(QStringLiteral("Wrote the catalogue to %1").arg(path));
            done = true;
        } catch (const LibraryError& error) {
            if (!error.SqliteMessage().empty()) {
                throw;
            }
            m_message->setText(QString::fromStdString(error.what()));
        }
    });
    return done;
}

bool LibraryWindow::ImportCatalogueFrom(const QString& path) {
    bool done = false;
    Guarded([&] {
        try {
            const CatalogueImport imported = ImportCatalogue(*m_library, path.toStdString());
            const auto counted = [](std::int64_t count, std::string_view one,
                                    std::string_view many) {
                // The leading colons are needed: inside the class, the member CountText, which
                // takes no arguments, hides the free function of that name.
                return QString::fromStdString(::CountText(count, one, many));
            };
            // The L in %L4 writes the number in the way of the default locale, so 1234 appears as
            // 1,234 in English.
            m_message->setText(QStringLiteral("Marked %1 and %2 from %3; %L4 of its sounds are "
                                              "not in the library")
                                   .arg(counted(imported.sounds, "sound", "sounds"))
                                   .arg(counted(imported.lists, "list", "lists"))
                                   .arg(path)
                                   .arg(imported.missing));
            done = true;
        } catch (const LibraryError& error) {
            if (!error.SqliteMessage().empty()) {
                throw;
            }
            m_message->setText(QString::fromStdString(error.what()));
        }
    });
    // Skipped after a failed import, which leaves the undo steps in place.
    if (done) {
        // What was imported is not one step of Undo: the stack's steps no longer hold.
        m_edits->Stack().clear();
        // The sentence about the import is kept and put back last, so that it stays whatever the
        // refresh and the reload write in the status bar.
        const QString message = m_message->text();
        Refresh();
        m_lists->Reload();
        m_message->setText(message);
    }
    return done;
}

// Takes the sounds from the first of three sources that applies: a selection of two or more rows,
// the fixed rows shown, or the search. Returns nullptr when there is no library, no row, or a
// failure before the document opened.
CVexalDoc* LibraryWindow::MakeBank() {
    if (!m_library || m_model->rowCount() == 0) {
        return nullptr;
    }
    CVexalDoc* document = nullptr;
    Guarded([&] {
        std::vector<std::int64_t> ids = SelectedIds();
        std::int64_t total = static_cast<std::int64_t>(ids.size());
        QString from = QStringLiteral("the selection");
        // A single selected row is usually just the current one, so it does not count as a choice:
        // with 1 row selected in a list of 40, the bank is made from the 40.
        if (ids.size() < 2) {
            ids.clear();
            // A fixed list is complete in the model, so its ids can be read from the rows. A
            // search may have loaded only its first pages, so it is put to the library again.
            if (m_model->IsFixedList()) {
                for (int row = 0; row < m_model->rowCount(); ++row) {
                    ids.push_back(m_model->Row(row).id);
                }
                total = static_cast<std::int64_t>(ids.size());
                from = m_shownList ? QStringLiteral("the list") : QStringLiteral("the rows shown");
            } else {
                // The search's first sounds in the table's order, and how many it finds.
                SearchQuery first = m_model->Query();
                first.limit = kMadeBankSlots;
                // The position to go on from is dropped, so that the search starts at its first
                // sound and not at the next page.
                first.after.reset();
                for (const SoundRow& row : m_library->Search(first)) {
                    ids.push_back(row.id);
                }
                total = m_library->Count(first);
                from = QStringLiteral("the search");
            }
        }
        const MadeBank made = MakeBankOf(*m_library, ids);
        document = m_services.opener.OpenNewBank(QStringLiteral("New Bank"), made.bank);
        // Gives the number placed beside the total of the source: 100 selected sounds make a total
        // of 100, of which a bank takes 64.
        m_message->setText(MadeBankText(made.placed, total, from));
    });
    return document;
}
