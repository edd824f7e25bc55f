/*
 * Works out the library's path anew on each call, so the existence check and the opening follow
 * one rule.
 */
#include "library/library_access.h"

#include <QFileInfo>
#include <QString>

#include <utility>

LibraryAccess::LibraryAccess(std::string path) : m_path(std::move(path)) {}

std::string LibraryAccess::Path() const {
    return m_path.empty() ? Library::DefaultPath() : m_path;
}

bool LibraryAccess::Exists() const {
    return QFileInfo::exists(QString::fromStdString(Path()));
}

std::unique_ptr<Library> LibraryAccess::Open() const {
    return std::make_unique<Library>(Path());
}

void LibraryAccess::NoteChanged() {
    emit Changed();
}
