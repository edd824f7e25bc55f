#pragma once
// The Library window's Lists pane: the musician's named lists, and the sounds of the chosen one
// in its order, which a drag reorders. New makes a list of the sounds selected in the table (or
// an empty one), Add puts the table's selection at the end of the chosen list, Remove takes
// the pane's selected sounds out of it. Choosing a list asks the window to show it
// (ListChosen). UI thread only.

#include "library/sound_lists.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

class ListsPane : public QWidget {
    Q_OBJECT

public:
    // selection: the sounds selected in the table, asked when New or Add is pressed.
    ListsPane(std::function<std::vector<std::int64_t>()> selection, QWidget* parent = nullptr);

    // The library whose lists are shown; none: the pane is empty and disabled.
    void SetLibrary(Library* library);
    // The lists and the chosen one's sounds read again.
    void Reload();

    std::optional<std::int64_t> ChosenList() const;
    void ChooseList(std::int64_t id);
    // A new list of the selection named name; false (and the reason in Problem) when refused.
    bool CreateList(const QString& name);
    bool RenameChosen(const QString& name);
    void RemoveChosen();
    void AddSelection();
    void RemoveSoundsSelected();
    // The chosen list's sounds in this order (what a drag in the sound list does).
    void Reorder(const std::vector<std::int64_t>& ids);
    QString Problem() const { return m_problem; }

    QListWidget* Lists() const { return m_lists; }
    QListWidget* Sounds() const { return m_sounds; }

signals:
    void ListChosen(std::int64_t id);
    // The chosen list's sounds or order changed.
    void ListChanged(std::int64_t id);
    void Failed(const std::exception_ptr& failure);

private:
    template <typename Work> bool Guarded(Work&& work);
    void ShowSounds();
    void AskNewList();
    void AskRename();

    std::function<std::vector<std::int64_t>()> m_selection;
    Library* m_library = nullptr;
    QListWidget* m_lists = nullptr;
    QListWidget* m_sounds = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QString m_problem;
    bool m_loading = false;
};
