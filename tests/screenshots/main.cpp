// Makes pictures of the patch window, of each value editor, of drags in progress, of a bank
// window's Edit menu and of the Library window, drawn on the offscreen platform as the tests
// draw them, for a person to look at: vexal_screenshots FOLDER. A tool built with the tests, not
// a test: it is not registered with CTest.

#include "tests/config/gui_test_environment.h"
#include "tests/screenshots/picture_folder.h"

#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: vexal_screenshots FOLDER\n";
        return 2;
    }
    if (!SetPictureFolder(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "Cannot make the folder " << argv[1] << "\n";
        return 1;
    }
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);
    return RUN_ALL_TESTS();
}
