#pragma once
// A window's menu bar and keys built from a resource's tables (res::MenuTable and
// res::AcceleratorTable): one QAction a command, run through the owner's routing to the first
// CommandTarget that declares it. The enabled and checked states are recomputed by Update: when
// a menu opens, before a key is matched in the window, and whenever the owner asks, so a disabled
// command never runs, from its key either. Lives as a child of its window.

#include "framework/command_target.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace res {
struct MenuItem;
}

class CommandMenus : public QObject {
    Q_OBJECT

public:
    // The entry that handles a command in this window, nullptr for none.
    using Route = std::function<const CommandTarget::Entry*(int command)>;
    // Runs a command's handler; a window that must note itself as the one running commands
    // wraps the call.
    using Runner = std::function<void(const CommandTarget::Handler& run)>;
    // Told of each menu item before it is added, with the separator above it (nullptr for none).
    using ItemHook =
        std::function<void(QMenu& menu, const res::MenuItem& item, QAction* separatorAbove)>;

    CommandMenus(QMainWindow& window, Route route, Runner runner = {});

    // The menus and keys of resource; onItem sees every item as it is placed.
    void Build(int resource, const ItemHook& onItem = {});
    // Also done after each Update: what else the window's commands show (the steps' texts).
    void SetAfterUpdate(std::function<void()> afterUpdate);

    const std::vector<QMenu*>& Menus() const { return m_menus; }
    // The action of a command, nullptr when the tables have none.
    QAction* Action(int command) const;
    bool IsEnabled(int command) const;
    // Runs the command when it is enabled; returns whether it ran.
    bool Run(int command);
    void Update();

private:
    QAction* MakeAction(int command, const QString& text);

    QMainWindow& m_window;
    Route m_route;
    Runner m_runner;
    std::function<void()> m_afterUpdate;
    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_menus;
};
