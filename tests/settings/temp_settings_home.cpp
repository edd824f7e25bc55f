#include "temp_settings_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TempSettingsHome::TempSettingsHome() : m_dir(std::make_unique<QTemporaryDir>()) {
    EXPECT_TRUE(m_dir->isValid());
    Activate(m_dir->path());
    Settings::SetErrorReporter([this](const QString& message) {
        std::lock_guard lock(m_reportsMutex);
        m_reports.append(message);
    });
}

TempSettingsHome::~TempSettingsHome() {
    Settings::SetErrorReporter(nullptr);
}

void TempSettingsHome::Activate(const QString& home) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
}

QString TempSettingsHome::IniPath() const {
    return m_dir->path() + QStringLiteral("/Oakmere/Vexal.ini");
}

QMap<QString, QStringList> TempSettingsHome::ReadSections() const {
    QMap<QString, QStringList> sections;
    QFile file(IniPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return sections;
    }
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
        } else if (!line.isEmpty()) {
            sections[section].append(line);
        }
    }
    return sections;
}

bool TempSettingsHome::HasValue(const QString& section, const QString& name) const {
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : ReadSections().value(section)) {
        if (line.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

QString TempSettingsHome::RawValue(const QString& section, const QString& name) const {
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : ReadSections().value(section)) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size());
        }
    }
    return QString();
}

void TempSettingsHome::WriteIni(const QByteArray& text) const {
    QDir().mkpath(m_dir->path() + QStringLiteral("/Oakmere"));
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void TempSettingsHome::ReopenFromCopy() {
    auto copy = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(copy->isValid());
    ASSERT_TRUE(QDir().mkpath(copy->path() + QStringLiteral("/Oakmere")));
    ASSERT_TRUE(QFile::copy(IniPath(), copy->path() + QStringLiteral("/Oakmere/Vexal.ini")));
    m_dir = std::move(copy);
    Activate(m_dir->path());
}

QStringList TempSettingsHome::TakeReports() {
    std::lock_guard lock(m_reportsMutex);
    QStringList reports;
    reports.swap(m_reports);
    return reports;
}
