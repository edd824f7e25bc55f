#pragma once
// Edit Categories: the list of categories the musician chooses from, with Add, Rename (into a
// name the list has already: Merge) and Remove, each written to the library at once. UI thread
// only.

#include "library/sound_catalogue.h"

#include <QDialog>

class QListWidget;

class CategoryListDialog : public QDialog {
    Q_OBJECT

public:
    CategoryListDialog(Library& library, QWidget* parent = nullptr);

    // Each false, with the reason in Problem, when the library refuses it.
    bool Add(const QString& name);
    bool Rename(const QString& from, const QString& to);
    bool Remove(const QString& name);
    QString Problem() const { return m_problem; }
    QListWidget* List() const { return m_list; }

private:
    template <typename Work> bool Run(Work&& work);
    void Reload();
    QString Chosen() const;

    SoundCatalogue m_catalogue;
    QListWidget* m_list = nullptr;
    QString m_problem;
};
