#include "framework/command_target.h"

void CommandTarget::OnCommand(int command, Handler run, EnablePredicate enabled,
                              CheckedPredicate checked) {
    m_commands[command] = Entry{std::move(run), std::move(enabled), std::move(checked)};
}

void CommandTarget::RemoveCommand(int command) {
    m_commands.erase(command);
}

const CommandTarget::Entry* CommandTarget::FindCommand(int command) const {
    const auto found = m_commands.find(command);
    return found == m_commands.end() ? nullptr : &found->second;
}
