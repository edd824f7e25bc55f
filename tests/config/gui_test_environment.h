#pragma once
// One QApplication for a whole test program, on the offscreen platform unless the environment
// names another, so widget tests run without a display.

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "vexal_gui_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

// Use once, in one source file of each test program.
#define VEXAL_GUI_TEST_ENVIRONMENT()                                                               \
    [[maybe_unused]] static ::testing::Environment* const vexalGuiEnvironment =                    \
        ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment)
