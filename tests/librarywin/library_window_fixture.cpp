#include "tests/librarywin/library_window_fixture.h"

#include "library/library_adder.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "tests/library/library_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

void LibraryWindowTest::TearDown() {
    window.reset();
    ExchangeTest::TearDown();
}

std::vector<d50::PatchData> LibraryWindowTest::Seed(const std::vector<SeedSound>& sounds,
                                                    const std::string& source) {
    std::vector<d50::PatchData> patches;
    for (const SeedSound& sound : sounds) {
        patches.push_back(NamedPatch(sound.name, sound.upper, sound.lower));
    }
    Library library(DbPath());
    AddBankPatches(library, source, patches);
    return patches;
}

LibraryWindow* LibraryWindowTest::OpenWindow() {
    window =
        std::make_unique<LibraryWindow>(LibraryWindowServices{host, opener, Engine()}, DbPath());
    window->show();
    Activate(window.get());
    return window.get();
}

QStringList LibraryWindowTest::Names() const {
    QStringList names;
    const LibraryTableModel* model = window->Model();
    for (int row = 0; row < model->rowCount(); ++row) {
        names.append(model->index(row, LibraryTableModel::NameColumn).data().toString());
    }
    return names;
}

void LibraryWindowTest::Type(const QString& text) {
    QTest::keyClicks(window->SearchField(), text);
    ProcessEvents();
}

QString LibraryWindowTest::CountShown() const {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->IsCounting(); }, 10000));
    return window->CountText();
}

void LibraryWindowTest::SelectTableRows(const std::vector<int>& rows) {
    LibraryTableView* table = window->Table();
    QItemSelectionModel* selection = table->selectionModel();
    selection->clearSelection();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QModelIndex index = table->model()->index(rows[i], 0);
        selection->setCurrentIndex(
            index, (i == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                       QItemSelectionModel::Rows);
    }
}

QByteArray Bytes(const d50::PatchData& patch) {
    return QByteArray(reinterpret_cast<const char*>(patch.data()), static_cast<int>(patch.size()));
}

QByteArray Bytes(const PatchRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(record.data.data()),
                      static_cast<int>(record.data.size()));
}

QAction* LibraryWindowTest::MenuAction(QMainWindow& window, const QString& text) {
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
    }
    return nullptr;
}
