// Real drags on a real X server: xdotool presses, moves and releases the pointer (and holds
// Alt) while Qt's own drag runs from one bank window into another, with no window manager.
// CTest runs this program on a private Xvfb server (on_x_server.sh); where no X server can be
// started, Qt falls back to the offscreen platform, on which a drag cannot run, and the tests
// skip.

#include "tests/config/gui_test_environment.h"
#include "tests/exchange/exchange_fixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <vector>

namespace {

class XServerEnvironment : public GuiTestEnvironment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        }
        GuiTestEnvironment::SetUp();
    }
};

[[maybe_unused]] ::testing::Environment* const xServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

class RealDragTest : public ExchangeTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "no X server could be started: real drags skipped";
        }
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is not installed";
        ExchangeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        source = bankFrame;
        target = NewBankWindow();
        // Side by side with a gap of bare screen between them; without a window manager the
        // windows stand exactly where they are put.
        source->setGeometry(20, 20, 600, 440);
        target->setGeometry(680, 20, 560, 440);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(source));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(target));
    }

    void TearDown() override { RunXdotool({QStringLiteral("keyup"), QStringLiteral("alt")}); }

    // Each row of a bank list as a point on the screen.
    static QPoint OnScreen(CVexalFrame* frame, int row) {
        CVexalView& view = ViewOf(frame);
        return view.viewport()->mapToGlobal(view.visualItemRect(view.topLevelItem(row)).center());
    }

    static QStringList MoveTo(QPoint point) {
        return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                QString::number(point.y()),  QStringLiteral("sleep"),  QStringLiteral("0.3")};
    }

    // Runs one xdotool command line while this program goes on handling events (Qt's drag
    // runs in here); true when it ended well within the time.
    bool RunXdotool(const QStringList& arguments) {
        QProcess process;
        process.start(xdotool, arguments);
        if (!process.waitForStarted()) {
            return false;
        }
        const bool ended = UiEventually([&] { return process.state() == QProcess::NotRunning; },
                                        std::chrono::seconds(30));
        ProcessEvents();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Presses on row 0 of the source, pulls the pointer out of the start square and out of the
    // window, presses Alt there when asked, and releases the button over row 3 of the target.
    bool DragRows0And1(bool alt) {
        SelectRows(source, {0, 1});
        Activate(source);
        const QPoint start = OnScreen(source, 0);
        const QPoint between(650, start.y() + 60);
        const QPoint drop = OnScreen(target, 3);
        QStringList script = MoveTo(start);
        script << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep")
               << QStringLiteral("0.3");
        script << MoveTo(start + QPoint(0, 15)) << MoveTo(start + QPoint(0, 45))
               << MoveTo(start + QPoint(150, 60)) << MoveTo(between);
        if (alt) {
            script << QStringLiteral("keydown") << QStringLiteral("alt") << QStringLiteral("sleep")
                   << QStringLiteral("0.3");
        }
        // A last move and a pause over the drop row, so the target has answered the drag before
        // the button goes up.
        script << MoveTo(drop - QPoint(60, 0)) << MoveTo(drop) << MoveTo(drop + QPoint(0, 1))
               << QStringLiteral("sleep") << QStringLiteral("0.5");
        script << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep")
               << QStringLiteral("0.3");
        if (alt) {
            script << QStringLiteral("keyup") << QStringLiteral("alt");
        }
        return RunXdotool(script);
    }

    QString xdotool;
    CVexalFrame* source = nullptr;
    CVexalFrame* target = nullptr;
};

TEST_F(RealDragTest, RowsDraggedIntoAnotherBankWindowLandThereAndAnAltDragMovesThem) {
    PatchBank factory;
    factory.LoadFactory();
    const struct {
        const char* what;
        bool alt;
        Qt::DropAction effect;
    } cases[] = {{"a plain drag copies", false, Qt::CopyAction},
                 {"an Alt-drag moves", true, Qt::MoveAction}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditBank(DocOf(source), [](PatchBank& bank) { bank.LoadFactory(); });
        DocOf(source).SetModifiedFlag(false);
        EditBank(DocOf(target), [](PatchBank& bank) { bank.InitEmpty(); });
        DocOf(target).SetModifiedFlag(false);

        ASSERT_TRUE(DragRows0And1(c.alt));
        EXPECT_EQ(BankExchange(source).DragEffect(), c.effect);

        // Whether a slot of a bank holds the factory patch of a slot, or nothing.
        const auto holds = [&](CVexalFrame* frame, int slot, int factorySlot) {
            const PatchBank& bank = DocOf(frame).Bank();
            return slot < bank.Count() && bank.At(slot).data == factory.At(factorySlot).data;
        };
        const auto empty = [](CVexalFrame* frame, int slot) {
            return DocOf(frame).Bank().At(slot).empty == 1;
        };
        EXPECT_EQ(DocOf(target).Bank().Count(), 64);
        EXPECT_TRUE(holds(target, 3, 0) && holds(target, 4, 1));
        EXPECT_TRUE(empty(target, 2) && empty(target, 5));
        EXPECT_TRUE(DocOf(target).IsModified());

        EXPECT_EQ(DocOf(source).Bank().Count(), 64);
        for (int slot = 0; slot < 64; ++slot) {
            if (!c.alt) {
                EXPECT_TRUE(holds(source, slot, slot)) << "slot " << slot;
            } else if (slot < 62) {
                EXPECT_TRUE(holds(source, slot, slot + 2)) << "slot " << slot;
            } else {
                EXPECT_TRUE(empty(source, slot)) << "slot " << slot;
            }
        }
        EXPECT_EQ(DocOf(source).IsModified(), c.alt);
    }
}

} // namespace
