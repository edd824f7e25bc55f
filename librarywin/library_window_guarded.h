#pragma once
// LibraryWindow::Guarded, for each source of the window's members that runs work on the library.

#include "library/library_sentence.h"
#include "librarywin/library_window.h"

#include <exception>

template <typename Work> void LibraryWindow::Guarded(Work&& work) {
    if (!m_library) {
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        ShowProblem(QString::fromStdString(UserSentence(m_databasePath, error)));
    }
}
