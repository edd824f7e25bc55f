#pragma once
// Something that carries out numbered commands: views, documents, frames and the application.
// A window offers each command to its view, its document, itself and the application, in that
// order; the first that declares the command decides whether it is enabled and runs it. A
// command nobody declares is disabled, so an entry whose handler does not exist yet stays grey.

#include <functional>
#include <unordered_map>

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using EnablePredicate = std::function<bool()>;
    using CheckedPredicate = std::function<bool()>;

    struct Entry {
        Handler run;
        EnablePredicate enabled;  // empty: always enabled
        CheckedPredicate checked; // empty: not a command that is on or off
        bool IsEnabled() const { return !enabled || enabled(); }
    };

    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // Declares (or replaces) the handler of a command on this target. A command with a checked
    // predicate is one that is on or off; its menu item shows a check mark while it is on.
    void OnCommand(int command, Handler run, EnablePredicate enabled = {},
                   CheckedPredicate checked = {});
    void RemoveCommand(int command);
    // The entry of a command this target handles, nullptr otherwise.
    const Entry* FindCommand(int command) const;

private:
    std::unordered_map<int, Entry> m_commands;
};
