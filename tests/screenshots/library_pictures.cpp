// The Library window with a few thousand sounds of a synthetic collection: as it opens, with a
// search typed, and during an add with its progress bar and Cancel.

#include "tests/librarywin/library_window_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "library/library_adder.h"
#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "librarywin/library_table_model.h"
#include "librarywin/lists_pane.h"
#include "tools/collection/synthetic_collection.h"

#include <QDockWidget>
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

// Tags, ratings and notes in the table and the Details pane, a list in the Lists pane.
TEST_F(LibraryPictures, Catalogue) {
    const std::string collection = FilePath(QStringLiteral("collection")).toStdString();
    WriteCollection(collection, Collection(20));
    {
        Library library(DbPath());
        AddToLibrary(library, {collection});
        SoundCatalogue catalogue(library);
        for (std::int64_t id = 1; id <= 40; ++id) {
            catalogue.SetRating({id}, static_cast<int>(id % 6));
        }
        catalogue.AddTag({1, 3, 4, 9}, "choir");
        catalogue.AddTag({3, 5}, "film");
        catalogue.SetNote({3}, "The opening of the second set");
        catalogue.SetCategory({3, 4}, "Voices");
        SoundLists(library).Create("Gig", {9, 3, 1, 12, 7});
    }
    OpenWindow();
    window->resize(1180, 620);
    window->ListsDock()->show();
    window->Lists()->ChooseList(1);
    ProcessEvents();
    SelectTableRows({1});
    ProcessEvents();
    KeepPicture(window.get(), QStringLiteral("vexal-library-catalogue.png"));
}

} // namespace
