/*
 * Shows the library's sound lists above the sounds of the current one, and turns buttons and drops
 * into changes made through SoundLists. Each change runs inside Guarded, and after a success the
 * widgets are filled again from the library instead of being patched by hand. A new current list
 * leads to ShowSounds, which fills the lower half and sets which buttons can be used. Without a
 * library the pane is disabled and Guarded runs nothing. The window around it learns of choices,
 * changed lists and failures through signals.
 */
#include "librarywin/lists_pane.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Items of both list widgets keep their database id under this role, so IdOf serves either. The
// text cannot identify a list, as it also holds the sound count.
constexpr int kIdRole = Qt::UserRole;

std::int64_t IdOf(const QListWidgetItem* item) {
    return item->data(kIdRole).toLongLong();
}

} // namespace

// The selection function is kept and called at the moment a list is created or added to, so it
// gives the sounds selected then. It must be callable: those calls are made outside Guarded.
ListsPane::ListsPane(std::function<std::vector<std::int64_t>()> selection, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)) {
    setObjectName(QStringLiteral("listsPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    m_lists = new QListWidget(this);
    m_lists->setObjectName(QStringLiteral("soundLists"));
    layout->addWidget(m_lists, 1);
    auto* listButtons = new QGridLayout;
    m_new = new QPushButton(QStringLiteral("&New..."), this);
    m_rename = new QPushButton(QStringLiteral("Rena&me..."), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    listButtons->addWidget(m_new, 0, 0);
    listButtons->addWidget(m_rename, 0, 1);
    listButtons->addWidget(m_delete, 0, 2);
    layout->addLayout(listButtons);
    layout->addWidget(new QLabel(QStringLiteral("Its sounds (drag to reorder):"), this));
    m_sounds = new QListWidget(this);
    m_sounds->setObjectName(QStringLiteral("listSounds"));
    m_sounds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // InternalMove accepts only drags that start in this widget, so a drop can change the order
    // but not bring in sounds; those come through Add Selected.
    m_sounds->setDragDropMode(QAbstractItemView::InternalMove);
    m_sounds->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(m_sounds, 2);
    auto* soundButtons = new QGridLayout;
    m_add = new QPushButton(QStringLiteral("&Add Selected"), this);
    m_remove = new QPushButton(QStringLiteral("Remo&ve"), this);
    soundButtons->addWidget(m_add, 0, 0);
    soundButtons->addWidget(m_remove, 0, 1);
    layout->addLayout(soundButtons);

    // The sounds follow every change of the current item, but ListChosen is held back while Reload
    // refills the lists: putting the old choice back is not a choice by the user.
    connect(m_lists, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        ShowSounds();
        if (item != nullptr && !m_loading) {
            emit ListChosen(IdOf(item));
        }
    });
    connect(m_new, &QPushButton::clicked, this, [this] { AskNewList(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { AskRename(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { RemoveChosen(); });
    connect(m_add, &QPushButton::clicked, this, [this] { AddSelection(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSoundsSelected(); });
    // A drop within the list moves its rows: the order they end in is the list's.
    connect(m_sounds->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // The whole order is sent, not the single move: with ids 4, 7, 9 and the last dragged to
        // the top, Reorder gets 9, 4, 7.
        std::vector<std::int64_t> ids;
        for (int row = 0; row < m_sounds->count(); ++row) {
            ids.push_back(IdOf(m_sounds->item(row)));
        }
        Reorder(ids);
    });
    // Starts the pane empty and disabled until a library is set.
    SetLibrary(nullptr);
}

// True only when the work ran to its end, so callers refresh and emit their signals on true alone.
// LibraryError has to be caught ahead of std::exception, since the first handler that matches is
// taken. Failed carries the exception itself, which lets the receiver rethrow it and see its type.
template <typename Work> bool ListsPane::Guarded(Work&& work) {
    if (m_library == nullptr) {
        return false;
    }
    try {
        work();
        return true;
    } catch (const LibraryError& error) {
        // A name refused is the user's to change; any other failure is the window's to say.
        if (error.SqliteMessage().empty()) {
            m_problem = QString::fromUtf8(error.what());
            return false;
        }
        emit Failed(std::current_exception());
    } catch (const std::exception&) {
        emit Failed(std::current_exception());
    }
    return false;
}

// Null is allowed: Reload then clears the lists, and its Guarded call adds nothing back.
void ListsPane::SetLibrary(Library* library) {
    m_library = library;
    setEnabled(library != nullptr);
    Reload();
}

void ListsPane::Reload() {
    // Read before clear, which drops the current item. The choice is found again by id, so it
    // survives a rename or a new count; if the list is gone, nothing is current afterwards.
    const std::optional<std::int64_t> chosen = ChosenList();
    m_loading = true;
    m_lists->clear();
    Guarded([&] {
        for (const SoundList& list : SoundLists(*m_library).All()) {
            auto* item = new QListWidgetItem(
                QStringLiteral("%1 (%L2)").arg(QString::fromStdString(list.name)).arg(list.sounds),
                m_lists);
            item->setData(kIdRole, QVariant::fromValue<qlonglong>(list.id));
            if (chosen && *chosen == list.id) {
                m_lists->setCurrentItem(item);
            }
        }
    });
    m_loading = false;
    // Needed even though the current item's signal also leads here: when no item was or becomes
    // current there is no signal, and the buttons would keep their old state.
    ShowSounds();
}

std::optional<std::int64_t> ListsPane::ChosenList() const {
    const QListWidgetItem* item = m_lists->currentItem();
    return item != nullptr ? std::optional(IdOf(item)) : std::nullopt;
}

// Choosing by id emits ListChosen through the change of the current item. An id not in the pane
// leaves the choice alone.
void ListsPane::ChooseList(std::int64_t id) {
    for (int row = 0; row < m_lists->count(); ++row) {
        if (IdOf(m_lists->item(row)) == id) {
            m_lists->setCurrentRow(row);
            return;
        }
    }
}

void ListsPane::ShowSounds() {
    m_sounds->clear();
    const std::optional<std::int64_t> list = ChosenList();
    // New is left out because it needs no chosen list.
    for (QPushButton* button : {m_rename, m_delete, m_add, m_remove}) {
        button->setEnabled(list.has_value());
    }
    if (!list) {
        return;
    }
    Guarded([&] {
        for (const SoundRow& row : SoundLists(*m_library).Rows(*list)) {
            auto* item = new QListWidgetItem(QString::fromStdString(row.name), m_sounds);
            item->setData(kIdRole, QVariant::fromValue<qlonglong>(row.id));
        }
    });
}

// The new list starts with the sounds selected in the window. Reload has to come before
// ChooseList, as the item for the new id does not exist until then.
bool ListsPane::CreateList(const QString& name) {
    std::int64_t id = 0;
    const std::vector<std::int64_t> ids = m_selection();
    if (!Guarded([&] { id = SoundLists(*m_library).Create(name.toStdString(), ids); })) {
        return false;
    }
    m_problem.clear();
    Reload();
    ChooseList(id);
    return true;
}

// False also when no list is chosen. Reload restores the choice by id, so the renamed list stays
// current and ListChosen is not sent.
bool ListsPane::RenameChosen(const QString& name) {
    const std::optional<std::int64_t> list = ChosenList();
    if (!list || !Guarded([&] { SoundLists(*m_library).Rename(*list, name.toStdString()); })) {
        return false;
    }
    m_problem.clear();
    Reload();
    return true;
}

// Works at once, without a question. Reload then finds no item with the old id, which leaves no
// list chosen and the sounds empty.
void ListsPane::RemoveChosen() {
    const std::optional<std::int64_t> list = ChosenList();
    if (list && Guarded([&] { SoundLists(*m_library).Remove(*list); })) {
        Reload();
    }
}

void ListsPane::AddSelection() {
    const std::optional<std::int64_t> list = ChosenList();
    const std::vector<std::int64_t> ids = m_selection();
    if (list && Guarded([&] { SoundLists(*m_library).Append(*list, ids); })) {
        // A full Reload, not just ShowSounds, because the count beside the list's name changes
        // too.
        Reload();
        emit ListChanged(*list);
    }
}

void ListsPane::RemoveSoundsSelected() {
    const std::optional<std::int64_t> list = ChosenList();
    std::vector<std::int64_t> ids;
    for (const QListWidgetItem* item : m_sounds->selectedItems()) {
        ids.push_back(IdOf(item));
    }
    // With no sounds selected nothing is written and no signal is sent.
    if (list && !ids.empty() && Guarded([&] { SoundLists(*m_library).RemoveSounds(*list, ids); })) {
        Reload();
        emit ListChanged(*list);
    }
}

void ListsPane::Reorder(const std::vector<std::int64_t>& ids) {
    const std::optional<std::int64_t> list = ChosenList();
    if (list && Guarded([&] { SoundLists(*m_library).SetOrder(*list, ids); })) {
        // The number of sounds is the same after a reorder, so the names above need no refill.
        ShowSounds();
        emit ListChanged(*list);
    }
}

void ListsPane::AskNewList() {
    const QString name = QInputDialog::getText(this, QStringLiteral("New List"),
                                               QStringLiteral("Name of the list:"));
    // A cancelled prompt gives a null string and ends here. A refused name is shown from
    // m_problem; other failures have gone out through Failed.
    if (!name.isNull() && !CreateList(name) && !m_problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("New List"), m_problem);
    }
}

void ListsPane::AskRename() {
    const QListWidgetItem* item = m_lists->currentItem();
    // Checked before the prompt opens, so no name is asked for when there is no list to give it
    // to.
    if (item == nullptr) {
        return;
    }
    const QString name = QInputDialog::getText(this, QStringLiteral("Rename List"),
                                               QStringLiteral("New name of the list:"));
    if (!name.isNull() && !RenameChosen(name) && !m_problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Rename List"), m_problem);
    }
}
