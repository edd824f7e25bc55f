#pragma once
// The program's library: where it lives, opened afresh for each use (another program may have
// changed it meanwhile), and the one notice that this program changed it, which the Library
// window follows to show what was added. Windows reach it through their services; the
// application makes the one instance. UI thread only.

#include "library/library.h"

#include <QObject>

#include <memory>
#include <string>

class LibraryAccess : public QObject {
    Q_OBJECT

public:
    // The program's library, wherever Library::DefaultPath() points when it is used.
    LibraryAccess() = default;
    // The library at path.
    explicit LibraryAccess(std::string path);

    std::string Path() const;
    // Whether a library was ever made there: asking must not create one.
    bool Exists() const;
    // Creates the library when missing; throws what Library's constructor throws.
    std::unique_ptr<Library> Open() const;

    // Said by whoever wrote to the library, once the write is done.
    void NoteChanged();

signals:
    void Changed();

private:
    std::string m_path; // empty: Library::DefaultPath()
};
