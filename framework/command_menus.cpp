#include "framework/command_menus.h"

#include "resources/menu_tables.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string_view>

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The status text of a prompt is the part before the newline; the rest is the short tip.
QString StatusPrompt(std::string_view prompt) {
    const QString text = FromView(prompt);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return newline < 0 ? text : text.left(newline);
}

// Before a shortcut is matched the focus widget gets a ShortcutOverride event; refreshing the
// window's enabled states right then means a command whose condition changed since the last
// refresh (the MIDI input closed, the selection emptied) is matched in its current state.
class ShortcutRefresher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (auto* menus =
                    window->findChild<CommandMenus*>(QString(), Qt::FindDirectChildrenOnly)) {
                menus->Update();
            }
        }
        return false;
    }
};

void InstallShortcutRefresher() {
    static ShortcutRefresher* refresher = nullptr;
    if (!refresher) {
        refresher = new ShortcutRefresher;
        refresher->setParent(qApp);
        qApp->installEventFilter(refresher);
    }
}

} // namespace

CommandMenus::CommandMenus(QMainWindow& window, Route route, Runner runner)
    : QObject(&window), m_window(window), m_route(std::move(route)), m_runner(std::move(runner)) {
    InstallShortcutRefresher();
}

void CommandMenus::SetAfterUpdate(std::function<void()> afterUpdate) {
    m_afterUpdate = std::move(afterUpdate);
}

QAction* CommandMenus::MakeAction(int command, const QString& text) {
    auto* action = new QAction(text, &m_window);
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    m_actions[command] = action;
    m_window.addAction(action); // shortcuts work while the menu is closed
    return action;
}

void CommandMenus::Build(int resource, const ItemHook& onItem) {
    std::map<int, QList<QKeySequence>> keys;
    for (const res::Accelerator& key : res::AcceleratorTable(resource)) {
        keys[key.command].append(QKeySequence(FromView(key.keys)));
    }
    for (const res::Menu& menuDef : res::MenuTable(resource)) {
        QMenu* menu = m_window.menuBar()->addMenu(FromView(menuDef.title));
        m_menus.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, &CommandMenus::Update);
        QAction* lastSeparator = nullptr;
        for (const res::MenuItem& item : menuDef.items) {
            if (item.command == 0) {
                lastSeparator = menu->addSeparator();
                continue;
            }
            if (onItem) {
                onItem(*menu, item, lastSeparator);
            }
            QAction* action = m_actions.count(item.command)
                                  ? m_actions[item.command]
                                  : MakeAction(item.command, FromView(item.text));
            action->setStatusTip(StatusPrompt(item.prompt));
            menu->addAction(action);
        }
    }
    // Keys of commands that have no menu entry (the pane keys) still get an action.
    for (auto& [command, sequences] : keys) {
        QAction* action = m_actions.count(command) ? m_actions[command] : MakeAction(command, {});
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

QAction* CommandMenus::Action(int command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

bool CommandMenus::IsEnabled(int command) const {
    const CommandTarget::Entry* entry = m_route(command);
    return entry && entry->IsEnabled();
}

bool CommandMenus::Run(int command) {
    const CommandTarget::Entry* entry = m_route(command);
    if (!entry || !entry->IsEnabled()) {
        Update();
        return false;
    }
    // Copies: the command may close the window and with it the target that holds the entry,
    // and this object with it.
    const CommandTarget::Handler run = entry->run;
    const Runner runner = m_runner;
    if (runner) {
        runner(run);
    } else {
        run();
    }
    return true;
}

void CommandMenus::Update() {
    for (auto& [command, action] : m_actions) {
        const CommandTarget::Entry* entry = m_route(command);
        action->setEnabled(entry && entry->IsEnabled());
        if (entry && entry->checked) {
            action->setCheckable(true);
            action->setChecked(entry->checked());
        }
    }
    if (m_afterUpdate) {
        m_afterUpdate();
    }
}
