#pragma once
// The application object of vexal-cli. Every command needs only Qt Core, except the patch
// sheet, which draws text and so needs Qt's font database: for it a QGuiApplication is made,
// on the offscreen platform unless QT_QPA_PLATFORM names another, so that no display is needed.

#include <QCoreApplication>

#include <memory>

std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv);
