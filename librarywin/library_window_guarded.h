#pragma once
// How the Library window's parts run work on the library (see LibraryWindow::Guarded), for each
// file that defines some of its members.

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
