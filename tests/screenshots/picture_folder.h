#pragma once
// Where the screenshot program puts its pictures, and how one is kept.

#include <QString>

class QPixmap;
class QWidget;

// Makes the folder when it is not there; false when it cannot be made.
bool SetPictureFolder(const QString& folder);

// Grabs the window as it is drawn now and saves it under name (a .png) in the folder; a
// picture that cannot be saved fails the run.
void KeepPicture(QWidget* window, const QString& name);
// The same with an open popup (a menu) drawn over the window where it stands on the screen.
void KeepPictureWithPopup(QWidget* window, QWidget* popup, const QString& name);
// The same for a picture put together from several windows.
void KeepPicture(const QPixmap& picture, const QString& name);
