#pragma once
// One editing gesture of a window over a patch (a value editor open, an envelope point dragged):
// its writes carry one session key, so they merge into one undo step, and the change notices
// they cause are known as the window's own echo, which needs no redrawing from the notice.

#include "editor/patch_edit_command.h"

#include <utility>

class EditSession {
public:
    EditSession() : m_key(PatchEditCommand::NewSession()) {}

    // The next write is a step of its own.
    void Restart() { m_key = PatchEditCommand::NewSession(); }

    // True while Write runs: a change notice then comes from this window's own write.
    bool IsOwnEcho() const { return m_writing; }

    // Calls write(key) with the echo guard raised; the guard falls even when write throws.
    template <typename WriteFunction> void Write(WriteFunction&& write) {
        const Guard guard(m_writing);
        std::forward<WriteFunction>(write)(m_key);
    }

private:
    class Guard {
    public:
        explicit Guard(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Guard() { m_flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        bool& m_flag;
    };

    int m_key;
    bool m_writing = false;
};
