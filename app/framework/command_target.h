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

    struct Entry {
        Handler run;
        EnablePredicate enabled; // empty: always enabled
        bool IsEnabled() const { return !enabled || enabled(); }
    };

    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // Declares (or replaces) the handler of a command on this target.
    void OnCommand(int command, Handler run, EnablePredicate enabled = {});
    void RemoveCommand(int command);
    // The entry of a command this target handles, nullptr otherwise.
    const Entry* FindCommand(int command) const;

private:
    std::unordered_map<int, Entry> m_commands;
};
