#include "tests/library/library_fixture.h"

#include <filesystem>
#include <fstream>

d50::PatchData NamedPatch(const std::string& name, const std::string& upper,
                          const std::string& lower) {
    static RandomGenerator generator;
    return RandomNamedPatch(generator, name, upper, lower);
}

std::vector<std::string> Names(const std::vector<SoundRow>& rows) {
    std::vector<std::string> names;
    for (const SoundRow& row : rows)
        names.push_back(row.name);
    return names;
}

void LibraryTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
}

// Bytes, not a QString: a test may name a file in bytes that are no UTF-8.
std::string LibraryTest::Path(const std::string& name) const {
    std::filesystem::create_directories(Files());
    return Files() + "/" + name;
}

std::string LibraryTest::Write(const std::string& name,
                               const std::vector<std::uint8_t>& bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path;
}

Library& LibraryTest::Db() {
    if (!m_library)
        m_library = std::make_unique<Library>(DbPath());
    return *m_library;
}

std::int64_t LibraryTest::IdOf(const std::string& name) {
    SearchQuery query;
    query.text = name;
    query.includeHidden = true;
    std::vector<SoundRow> rows = Db().Search(query);
    std::erase_if(rows, [&](const SoundRow& row) { return row.name != name; });
    EXPECT_EQ(rows.size(), 1u) << name;
    return rows.empty() ? -1 : rows.front().id;
}
