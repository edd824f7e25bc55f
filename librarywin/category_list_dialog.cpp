#include "librarywin/category_list_dialog.h"

#include "library/library_sentence.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CategoryListDialog::CategoryListDialog(Library& library, QWidget* parent)
    : QDialog(parent), m_catalogue(library) {
    setWindowTitle(QStringLiteral("Edit Categories"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("categoryList"));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add..."), this);
    auto* rename = new QPushButton(QStringLiteral("&Rename or Merge..."), this);
    auto* remove = new QPushButton(QStringLiteral("Re&move"), this);
    buttons->addWidget(add);
    buttons->addWidget(rename);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(close);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto said = [this](bool done) {
        if (!done && !m_problem.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), m_problem);
        }
    };
    connect(add, &QPushButton::clicked, this, [this, said] {
        const QString name = QInputDialog::getText(this, QStringLiteral("Add Category"),
                                                   QStringLiteral("Name of the category:"));
        if (!name.isNull()) {
            said(Add(name));
        }
    });
    connect(rename, &QPushButton::clicked, this, [this, said] {
        const QString from = Chosen();
        if (from.isEmpty()) {
            return;
        }
        const QString to = QInputDialog::getText(
            this, QStringLiteral("Rename Category"),
            QStringLiteral("New name of %1 (a name the list has already merges the two):")
                .arg(from),
            QLineEdit::Normal, from);
        if (!to.isNull()) {
            said(Rename(from, to));
        }
    });
    connect(remove, &QPushButton::clicked, this, [this, said] {
        const QString name = Chosen();
        if (!name.isEmpty()) {
            said(Remove(name));
        }
    });
    Reload();
}

template <typename Work> bool CategoryListDialog::Run(Work&& work) {
    try {
        work();
        m_problem.clear();
        Reload();
        return true;
    } catch (const std::exception& error) {
        m_problem = QString::fromStdString(UserSentence("", error));
        const auto* refused = dynamic_cast<const LibraryError*>(&error);
        if (refused != nullptr && refused->SqliteMessage().empty()) {
            m_problem = QString::fromUtf8(error.what());
        }
        return false;
    }
}

bool CategoryListDialog::Add(const QString& name) {
    return Run([&] { m_catalogue.AddCategory(name.toStdString()); });
}

bool CategoryListDialog::Rename(const QString& from, const QString& to) {
    return Run([&] { m_catalogue.RenameCategory(from.toStdString(), to.toStdString()); });
}

bool CategoryListDialog::Remove(const QString& name) {
    return Run([&] { m_catalogue.RemoveCategory(name.toStdString()); });
}

void CategoryListDialog::Reload() {
    m_list->clear();
    for (const std::string& name : m_catalogue.Categories()) {
        m_list->addItem(QString::fromStdString(name));
    }
}

QString CategoryListDialog::Chosen() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item != nullptr ? item->text() : QString();
}
