#include "framework/kind_icon.h"

#include "resources/resource_ids.h"

#include <QApplication>
#include <QString>

// Outside any namespace: the macro declares the resource library's registration function.
static void InitKindIconResources() {
    // The icons live in the resources library; registering them twice does no harm.
    Q_INIT_RESOURCE(vexal_icons);
}

QIcon KindIcon(int resource) {
    InitKindIconResources();
    QString name;
    if (resource == res::kBankResource) {
        name = QStringLiteral("bank");
    } else if (resource == res::kPatchResource) {
        name = QStringLiteral("patch");
    } else {
        return QApplication::windowIcon();
    }
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    }
    return icon;
}
