#include "library/catalogue_file.h"

#include "library/sound_catalogue.h"
#include "library/sound_lists.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <map>
#include <optional>

namespace {

constexpr const char* kFormat = "vexal-catalogue";
constexpr int kVersion = 1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The key as it is written: 16 hexadecimal digits.
QString KeyText(std::int64_t hash) {
    return QStringLiteral("%1").arg(static_cast<quint64>(hash), 16, 16, QLatin1Char('0'));
}

std::optional<std::int64_t> KeyOf(const QJsonValue& value) {
    bool read = false;
    const quint64 hash = value.toString().toULongLong(&read, 16);
    if (!read || value.toString().size() != 16) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(hash);
}

LibraryError Damaged(const std::string& path, const std::string& why) {
    return LibraryError("The file " + path + " is not a catalogue Vexal can read: " + why + ".");
}

} // namespace

void ExportCatalogue(Library& library, const std::string& path) {
    SqliteConnection& db = library.Connection();
    QJsonObject root;
    root[QStringLiteral("format")] = QLatin1String(kFormat);
    root[QStringLiteral("version")] = kVersion;
    std::map<std::int64_t, std::int64_t> keys; // id -> hash
    {
        SqliteStatement ids(db.Handle(), "SELECT id, hash FROM sounds");
        while (ids.Step()) {
            keys[ids.Int(0)] = ids.Int(1);
        }
    }
    {
        QJsonArray categories;
        SqliteStatement names(db.Handle(), "SELECT name FROM user_categories ORDER BY name");
        while (names.Step()) {
            categories.append(Q(names.Text(0)));
        }
        root[QStringLiteral("categories")] = categories;
    }
    {
        QJsonArray sounds;
        std::vector<std::int64_t> marked;
        SqliteStatement select(db.Handle(),
                               "SELECT id FROM sounds WHERE rating > 0 OR category_by_user OR id "
                               "IN (SELECT sound_id FROM tags) OR id IN (SELECT sound_id FROM "
                               "sound_notes) ORDER BY id");
        while (select.Step()) {
            marked.push_back(select.Int(0));
        }
        SoundCatalogue catalogue(library);
        for (const SoundMarks& marks : catalogue.MarksOf(marked)) {
            QJsonObject sound;
            sound[QStringLiteral("key")] = KeyText(keys[marks.id]);
            if (const std::optional<SoundRow> row = library.Sound(marks.id)) {
                sound[QStringLiteral("name")] = Q(row->name);
            }
            if (marks.categoryByUser) {
                sound[QStringLiteral("category")] = Q(marks.category);
            }
            if (marks.rating > 0) {
                sound[QStringLiteral("rating")] = marks.rating;
            }
            if (!marks.tags.empty()) {
                QJsonArray tags;
                for (const std::string& tag : marks.tags) {
                    tags.append(Q(tag));
                }
                sound[QStringLiteral("tags")] = tags;
            }
            if (!marks.note.empty()) {
                sound[QStringLiteral("note")] = Q(marks.note);
            }
            sounds.append(sound);
        }
        root[QStringLiteral("sounds")] = sounds;
    }
    {
        QJsonArray lists;
        SoundLists all(library);
        for (const SoundList& list : all.All()) {
            QJsonArray members;
            for (const std::int64_t id : all.SoundIds(list.id)) {
                members.append(KeyText(keys[id]));
            }
            lists.append(QJsonObject{{QStringLiteral("name"), Q(list.name)},
                                     {QStringLiteral("sounds"), members}});
        }
        root[QStringLiteral("lists")] = lists;
    }
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        throw LibraryError("The catalogue could not be written to " + path + ": " +
                           file.errorString().toStdString() + ".");
    }
}

CatalogueImport ImportCatalogue(Library& library, const std::string& path) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw LibraryError("The file " + path +
                           " could not be read: " + file.errorString().toStdString() + ".");
    }
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        throw Damaged(path,
                      "its JSON breaks off or is wrong at byte " + std::to_string(parsed.offset));
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat)) {
        throw Damaged(path, "it does not say \"format\": \"vexal-catalogue\"");
    }
    if (root.value(QStringLiteral("version")).toInt() > kVersion) {
        throw Damaged(path, "a newer version of Vexal wrote it");
    }

    SqliteConnection& db = library.Connection();
    SqliteTransaction transaction(db);
    // The sound a key names: the one of that name among those that share it.
    SqliteStatement byKey(db.Handle(), "SELECT id, name FROM sounds WHERE hash = ? ORDER BY id");
    const auto find = [&](const QJsonValue& key,
                          const QString& name) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> hash = KeyOf(key);
        if (!hash) {
            throw Damaged(path, "the sound key \"" + key.toString().toStdString() +
                                    "\" is not 16 hexadecimal digits");
        }
        byKey.Reset();
        byKey.Bind(1, *hash);
        std::optional<std::int64_t> found;
        while (byKey.Step()) {
            if (!found || Q(byKey.Text(1)) == name) {
                found = byKey.Int(0);
            }
        }
        return found;
    };

    CatalogueImport result;
    SoundCatalogue catalogue(library);
    for (const QJsonValue& category : root.value(QStringLiteral("categories")).toArray()) {
        if (!TrimmedLabel(category.toString().toStdString()).empty()) {
            catalogue.AddCategory(category.toString().toStdString());
        }
    }
    for (const QJsonValue& value : root.value(QStringLiteral("sounds")).toArray()) {
        const QJsonObject sound = value.toObject();
        const std::optional<std::int64_t> id = find(sound.value(QStringLiteral("key")),
                                                    sound.value(QStringLiteral("name")).toString());
        if (!id) {
            ++result.missing;
            continue;
        }
        ++result.sounds;
        const std::vector<std::int64_t> ids{*id};
        if (sound.contains(QStringLiteral("rating"))) {
            const int rating = sound.value(QStringLiteral("rating")).toInt(-1);
            if (rating < 0 || rating > kHighestRating) {
                throw Damaged(path, "a rating is 0 to 5");
            }
            catalogue.SetRating(ids, rating);
        }
        if (sound.contains(QStringLiteral("note"))) {
            catalogue.SetNote(ids, sound.value(QStringLiteral("note")).toString().toStdString());
        }
        if (sound.contains(QStringLiteral("category"))) {
            catalogue.SetCategory(ids,
                                  sound.value(QStringLiteral("category")).toString().toStdString());
        }
        for (const QJsonValue& tag : sound.value(QStringLiteral("tags")).toArray()) {
            if (!TrimmedLabel(tag.toString().toStdString()).empty()) {
                catalogue.AddTag(ids, tag.toString().toStdString());
            }
        }
    }
    SoundLists lists(library);
    for (const QJsonValue& value : root.value(QStringLiteral("lists")).toArray()) {
        const QJsonObject list = value.toObject();
        const std::string name = list.value(QStringLiteral("name")).toString().toStdString();
        if (TrimmedLabel(name).empty()) {
            continue;
        }
        std::vector<std::int64_t> ids;
        for (const QJsonValue& key : list.value(QStringLiteral("sounds")).toArray()) {
            if (const std::optional<std::int64_t> id = find(key, {})) {
                ids.push_back(*id);
            }
        }
        if (const std::optional<SoundList> existing = lists.Named(name)) {
            lists.Append(existing->id, ids);
        } else {
            lists.Create(name, ids);
        }
        ++result.lists;
    }
    transaction.Commit();
    return result;
}
