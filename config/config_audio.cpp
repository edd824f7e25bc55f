#include "config/config_audio.h"

#include "audio/audio_features.h"
#include "audio/audio_input.h"
#include "audio/engine_preview_instrument.h"
#include "audio/sound_analysis.h"
#include "midi/settings_feed/audition_feed.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kMeterFloorDb = -60;
constexpr int kPollMs = 50;
const QString kNotConnected = QStringLiteral(" (not connected)");

int Decibels(float peak) {
    if (peak <= 0.0f) {
        return kMeterFloorDb;
    }
    return std::max(kMeterFloorDb, static_cast<int>(std::lround(20.0 * std::log10(peak))));
}

} // namespace

Config_Audio::Config_Audio(MidiEngine& engine, QWidget* parent, InputLister lister,
                           InputOpener opener)
    : ConfigPage(parent), m_engine(engine), m_opener(std::move(opener)),
      m_inputs(new QComboBox(this)), m_meter(new QProgressBar(this)),
      m_test(new QPushButton(QStringLiteral("&Test"), this)), m_status(new QLabel(this)),
      m_poll(new QTimer(this)) {
    if (!lister) {
        lister = AudioInputs;
    }
    if (!m_opener) {
        m_opener = [](const std::string& name,
                      std::string& problem) -> std::unique_ptr<AudioSource> {
            return OpenAudioInput(name, problem);
        };
    }
    m_inputs->setObjectName(QStringLiteral("audioInput"));
    m_meter->setObjectName(QStringLiteral("audioLevel"));
    m_test->setObjectName(QStringLiteral("audioTest"));
    m_status->setObjectName(QStringLiteral("audioStatus"));
    m_status->setWordWrap(true);

    m_inputs->addItem(QStringLiteral("(none)"), QString());
    for (const std::string& name : lister()) {
        const QString text = QString::fromStdString(name);
        m_inputs->addItem(text, text);
    }
    // A stored input that is not there now stays the choice, so OK does not lose it.
    const QString stored = Settings::audio_Input();
    int index = stored.isEmpty() ? 0 : m_inputs->findData(stored);
    if (index < 0) {
        m_inputs->addItem(stored + kNotConnected, stored);
        index = m_inputs->count() - 1;
    }
    m_inputs->setCurrentIndex(index);

    m_meter->setRange(kMeterFloorDb, 0);
    m_meter->setFormat(QStringLiteral("%v dBFS"));
    m_meter->setValue(kMeterFloorDb);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Audio &input (the D50's output):"), this), 0, 0);
    layout->addWidget(m_inputs, 0, 1);
    qobject_cast<QLabel*>(layout->itemAtPosition(0, 0)->widget())->setBuddy(m_inputs);
    layout->addWidget(new QLabel(QStringLiteral("Level:"), this), 1, 0);
    layout->addWidget(m_meter, 1, 1);
    layout->addWidget(m_test, 2, 1, Qt::AlignLeft);
    layout->addWidget(m_status, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);

    connect(m_inputs, &QComboBox::currentIndexChanged, this, &Config_Audio::OpenChosen);
    connect(m_poll, &QTimer::timeout, this, &Config_Audio::ShowLevel);
    connect(m_test, &QPushButton::clicked, this, &Config_Audio::StartTest);
    OpenChosen();
}

Config_Audio::~Config_Audio() {
    if (m_testing) {
        m_testNote->NoteOff();
    }
}

std::string Config_Audio::Chosen() const {
    return m_inputs->currentData().toString().toStdString();
}

void Config_Audio::OpenChosen() {
    m_input.reset();
    m_poll->stop();
    m_meter->setValue(kMeterFloorDb);
    m_status->clear();
    const std::string name = Chosen();
    m_test->setEnabled(!name.empty());
    if (name.empty()) {
        return;
    }
    std::string problem;
    m_input = m_opener(name, problem);
    if (!m_input) {
        m_status->setText(QString::fromStdString(problem));
        m_test->setEnabled(false);
        return;
    }
    m_poll->start(kPollMs);
}

void Config_Audio::ShowLevel() {
    if (!m_input) {
        return;
    }
    const float peak = m_input->TakePeak();
    if (m_testing) {
        m_testPeak = std::max(m_testPeak, peak);
    }
    m_meter->setValue(Decibels(peak));
}

void Config_Audio::StartTest() {
    if (!m_input || m_testing) {
        return;
    }
    m_testing = true;
    m_testPeak = 0.0f;
    m_input->TakePeak();
    m_test->setEnabled(false);
    m_status->setText(QStringLiteral("Playing the test note on the D50..."));
    m_testNote =
        std::make_unique<EnginePreviewInstrument>(m_engine, PreviewNoteOf(ReadAuditionSettings()));
    m_testNote->NoteOn();
    QTimer::singleShot(kTestNoteMs, this, &Config_Audio::EndTest);
}

void Config_Audio::EndTest() {
    m_testNote->NoteOff();
    ShowLevel();
    m_testing = false;
    m_test->setEnabled(m_input != nullptr);
    if (m_testPeak < kSilenceLevel) {
        m_status->setText(QString::fromUtf8(kNoAudioArrives).replace(0, 1, QLatin1Char('N')) +
                          QLatin1Char('.'));
    } else if (m_testPeak >= kClipLevel) {
        m_status->setText(QStringLiteral("The test note arrived at full scale and clips: turn "
                                         "the D50's output or the input's gain down."));
    } else {
        m_status->setText(
            QStringLiteral("The test note arrived at %1 dBFS.").arg(Decibels(m_testPeak)));
    }
}

void Config_Audio::OnOk() {
    Settings::Set_audio_Input(m_inputs->currentData().toString());
}
