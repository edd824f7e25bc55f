#include "help/about_box.h"

#include "settings/build_facts.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSize = 32;
constexpr int kPointSize = 8;

QLabel* IconLabel(const QString& resource, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setPixmap(QIcon(resource).pixmap(kIconSize, kIconSize));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(kIconSize + 2 * label->frameWidth() + 4,
                        kIconSize + 2 * label->frameWidth() + 4);
    return label;
}

} // namespace

// Outside any namespace: the macro declares the resource library's registration function.
static void InitIconResources() {
    // The icons live in the resources library; registering them twice does no harm.
    Q_INIT_RESOURCE(vexal_icons);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    InitIconResources();
    setWindowTitle(QStringLiteral("About Vexal"));
    setFont(QFont(QStringLiteral("Verdana"), kPointSize));

    m_programIcon = IconLabel(QStringLiteral(":/icons/vexal-48.png"), this);
    m_patchIcon = IconLabel(QStringLiteral(":/icons/patch-48.png"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(12);
    layout->addWidget(m_programIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Vexal"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Version 1.9"), this), 1, 1);
    layout->addWidget(m_patchIcon, 2, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Editor and librarian for the Roland D50"), this),
                      2, 1);
    layout->addWidget(new QLabel(QString::fromLatin1(kProgramLicence), this), 3, 1);
    layout->addWidget(buttons, 0, 2, 5, 1, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutBox(QWidget* parent) {
    AboutBox box(parent);
    box.exec();
}
