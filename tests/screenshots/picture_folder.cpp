#include "tests/screenshots/picture_folder.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString& Folder() {
    static QString folder;
    return folder;
}

void Save(const QPixmap& picture, const QString& name) {
    const QString path = QDir(Folder()).filePath(name);
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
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
    Save(picture, name);
}

void KeepPictureWithPopup(QWidget* window, QWidget* popup, const QString& name) {
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(popup->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), popup->grab());
    painter.end();
    Save(picture, name);
}
