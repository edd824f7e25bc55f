#include "tests/screenshots/picture_folder.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString& Folder() {
    static QString folder;
    return folder;
}

} // namespace

bool SetPictureFolder(const QString& folder) {
    Folder() = QDir(folder).absolutePath();
    return QDir().mkpath(Folder());
}

void KeepPicture(QWidget* window, const QString& name) {
    KeepPicture(window->grab(), name);
}

void KeepPicture(const QPixmap& picture, const QString& name) {
    const QString path = QDir(Folder()).filePath(name);
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}
