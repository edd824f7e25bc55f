// The Library window with a few thousand sounds of a synthetic collection: as it opens, with a
// search typed, and during an add with its progress bar and Cancel.

#include "tests/librarywin/library_window_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "library/library_adder.h"
#include "librarywin/library_table_model.h"
#include "tools/collection/synthetic_collection.h"

#include <QLineEdit>
#include <QProgressBar>

namespace {

using LibraryPictures = LibraryWindowTest;

CollectionSettings Collection(std::size_t banks) {
    CollectionSettings settings;
    settings.banks = banks;
    settings.singles = 40;
    settings.streams = 4;
    settings.renamedCopies = 20;
    settings.damagedFiles = 3;
    return settings;
}

TEST_F(LibraryPictures, SearchAndAdd) {
    const std::string collection = FilePath(QStringLiteral("collection")).toStdString();
    WriteCollection(collection, Collection(80));
    {
        Library library(DbPath());
        AddToLibrary(library, {collection});
    }
    OpenWindow();
    window->resize(760, 520);
    ProcessEvents();
    KeepPicture(window.get(), QStringLiteral("vexal-library.png"));

    Type(QStringLiteral("bass"));
    SelectTableRows({2});
    ProcessEvents();
    KeepPicture(window.get(), QStringLiteral("vexal-library-search.png"));

    const std::string more = FilePath(QStringLiteral("more")).toStdString();
    WriteCollection(more, Collection(1500));
    ASSERT_TRUE(window->AddPaths({QString::fromStdString(more)}));
    ASSERT_TRUE(
        UiEventually([&] { return window->Progress()->value() > 100; }, std::chrono::seconds(60)));
    KeepPicture(window.get(), QStringLiteral("vexal-library-adding.png"));
    window->CancelAdd();
    ASSERT_TRUE(UiEventually([&] { return !window->IsAdding(); }, std::chrono::seconds(60)));
    ProcessEvents();
    KeepPicture(window.get(), QStringLiteral("vexal-library-cancelled.png"));
}

} // namespace
