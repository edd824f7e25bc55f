#pragma once
// A Library window on a library of the test's own sounds, beside bank and patch windows built
// with their services (ExchangeTest): what the window plays, opens, copies and drags lands where
// a bank window's patches would.

#include "codec/d50_reader.h"
#include "library/library.h"
#include "librarywin/library_window.h"
#include "model/patch_record.h"
#include "tests/exchange/exchange_fixture.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

struct SeedSound {
    std::string name;
    std::string upper = "UPPER";
    std::string lower = "LOWER";
};

// A patch's bytes, which a failed comparison prints.
QByteArray Bytes(const d50::PatchData& patch);
QByteArray Bytes(const PatchRecord& record);

class QAction;

class LibraryWindowTest : public ExchangeTest {
protected:
    void TearDown() override;

    // $XDG_DATA_HOME of the test: where Library::DefaultPath() points.
    static std::string DbPath() { return Library::DefaultPath(); }
    // Adds sounds (random valid patches with these names) to the library, as one bank source;
    // returns their bytes in the order given.
    std::vector<d50::PatchData> Seed(const std::vector<SeedSound>& sounds,
                                     const std::string& source = "seed");
    LibraryWindow* OpenWindow();
    // The names of the rows the table holds now, in order.
    QStringList Names() const;
    // Types text into the search field, key by key, and lets the search run.
    void Type(const QString& text);
    // The count under the table once the count of a search with pages to come has arrived.
    QString CountShown() const;
    void SelectTableRows(const std::vector<int>& rows);
    // The action of the window's menus with this text.
    static QAction* MenuAction(QMainWindow& window, const QString& text);

    std::unique_ptr<LibraryWindow> window;
};
