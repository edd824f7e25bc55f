#pragma once
// A temporary folder with a library in it, and small D50 files written by the collection
// generator's layouts from a few random valid patches.

#include "codec/d50_reader.h"
#include "library/library.h"
#include "tools/collection/collection_layouts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Random valid patches named name, with tone names "U-name" and "L-name".
d50::PatchData NamedPatch(const std::string& name, const std::string& upper = "UPPER",
                          const std::string& lower = "LOWER");

// The names of the rows, in their order.
std::vector<std::string> Names(const std::vector<SoundRow>& rows);

// The statements that take a library of the current schema back to what version wrote: each
// later version's tables, indexes and triggers dropped, newest first, and the version set.
std::string SchemaBackTo(int version);

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;

    // name inside the folder of D50 files
    std::string Path(const std::string& name) const;
    std::string Files() const { return m_dir.filePath(QStringLiteral("files")).toStdString(); }
    // Beside the folder of D50 files, so that adding that folder never reads the database.
    std::string DbPath() const {
        return m_dir.filePath(QStringLiteral("db/library.sqlite")).toStdString();
    }
    // Writes bytes to name (in the temporary folder) and returns its path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    Library& Db();
    void CloseDb() { m_library.reset(); }
    // The id of the sound with this patch name; fails the test when there is none or several.
    std::int64_t IdOf(const std::string& name);

    QTemporaryDir m_dir;

private:
    std::unique_ptr<Library> m_library;
};
