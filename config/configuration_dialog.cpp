#include "config/configuration_dialog.h"

#include "config/config_audio.h"
#include "config/config_audition.h"
#include "config/config_controllers.h"
#include "config/config_midi.h"
#include "config/config_misc.h"
#include "config/config_printing.h"
#include "config/config_remote.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QTabWidget>

#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kPagePointSize = 8;

QFont PageFont() {
    return QFont(QStringLiteral("Verdana"), kPagePointSize);
}

} // namespace

ConfigurationDialog::ConfigurationDialog(MidiEngine& engine, MidiBackend& backend,
                                         ReceiverRegistry& receivers, QWidget* parent,
                                         D50Finder::BackendFactory probeFactory)
    : QDialog(parent), m_engine(engine), m_backend(backend), m_receivers(receivers),
      m_probeFactory(std::move(probeFactory)), m_tabs(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Configuration"));
    // All six tabs stay in sight; the dialog grows to the width of their captions instead.
    m_tabs->setUsesScrollButtons(false);

    // Empty holders first: a page comes into being only when its tab is shown.
    for (const QString& caption :
         {QStringLiteral("MIDI"), QStringLiteral("File Preferences"), QStringLiteral("Printing"),
          QStringLiteral("Remote Control"), QStringLiteral("Controllers"),
          QStringLiteral("Audition"), QStringLiteral("Audio")}) {
        auto* holder = new QWidget(m_tabs);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(holder, caption);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    CreatePage(MidiTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, &ConfigurationDialog::CreatePage);
}

void ConfigurationDialog::CreatePage(int tab) {
    QWidget* holder = m_tabs->widget(tab);
    ConfigPage* page = nullptr;
    switch (tab) {
    case MidiTab:
        if (!m_midi) {
            page = m_midi = new Config_Midi(m_engine, m_backend, m_probeFactory, holder);
        }
        break;
    case MiscTab:
        if (!m_misc) {
            page = m_misc = new Config_Misc(holder);
        }
        break;
    case PrintingTab:
        if (!m_printing) {
            page = m_printing = new Config_Printing(holder);
        }
        break;
    case RemoteTab:
        if (!m_remote) {
            page = m_remote = new Config_Remote(m_engine, m_receivers, holder);
        }
        break;
    case ControllersTab:
        if (!m_controllers) {
            page = m_controllers = new Config_Controllers(m_backend, holder);
        }
        break;
    case AuditionTab:
        if (!m_audition) {
            page = m_audition = new Config_Audition(m_backend, holder);
        }
        break;
    case AudioTab:
        if (!m_audio) {
            page = m_audio = new Config_Audio(m_engine, holder);
        }
        break;
    default:
        break;
    }
    if (!page) {
        return;
    }
    page->setFont(PageFont());
    holder->layout()->addWidget(page);
}

void ConfigurationDialog::accept() {
    for (ConfigPage* page : std::initializer_list<ConfigPage*>{
             m_midi, m_misc, m_printing, m_remote, m_controllers, m_audition, m_audio}) {
        if (page) {
            page->OnOk();
        }
    }
    QDialog::accept();
}

void RunConfigurationDialog(QWidget* parent, MidiEngine& engine, MidiBackend& backend,
                            ReceiverRegistry& receivers,
                            const D50Finder::BackendFactory& probeFactory) {
    ConfigurationDialog dialog(engine, backend, receivers, parent, probeFactory);
    dialog.exec();
}
