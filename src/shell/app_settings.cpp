/*
 * Keeps the values that outlive a run as entries in an INI profile and reads the numbers back
 * strictly: one that does not parse counts as absent, not as 0. A window placement travels as one
 * string of ten integers, so the function that writes it and the one that parses it must agree on
 * the field order. WriteClosing writes the same three entries that ReadStart reads.
 */
#include "shell/app_settings.h"

#include <QSettings>
#include <QStringList>

const char* const CAppSettings::kSettingsVersion = "2.00";
const char* const CAppSettings::kBarLayoutName = "General";

namespace {
constexpr const char* kOrganization = "Mobra";
constexpr const char* kApplication = "モブラ"; // not translated: names the profile

QString SummarySection(const QString& name) {
    return QStringLiteral("%1-Summary").arg(name);
}

// A whole "%i" field: optional blanks, an optional sign, digits.
std::optional<int> ParseInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}
} // namespace

// An arg() call replaces the lowest-numbered marker left, and Qt reads two digits after the
// percent sign, so %10 is one marker. A default placement gives "0:1:-1:-1:-1:-1:0:0:0:0".
QString FormatWindowPos(const WindowPlacement& p) {
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8:%9:%10")
        .arg(p.flags)
        .arg(p.showCmd)
        .arg(p.minPosition.x)
        .arg(p.minPosition.y)
        .arg(p.maxPosition.x)
        .arg(p.maxPosition.y)
        .arg(p.normal.left)
        .arg(p.normal.top)
        .arg(p.normal.right)
        .arg(p.normal.bottom);
}

std::optional<WindowPlacement> ParseWindowPos(const QString& text) {
    // split keeps empty parts, so a trailing ':' makes eleven parts and is refused; an empty field
    // in the middle fails in ParseInt.
    const QStringList parts = text.split(':');
    if (parts.size() != 10)
        return std::nullopt;
    int v[10];
    for (int i = 0; i < 10; ++i) {
        const std::optional<int> n = ParseInt(parts[i]);
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    WindowPlacement p;
    p.flags = v[0];
    p.showCmd = v[1];
    p.minPosition = {v[2], v[3]};
    p.maxPosition = {v[4], v[5]};
    p.normal = {v[6], v[7], v[8], v[9]};
    return p;
}

CAppSettings::CAppSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            kOrganization, kApplication)) {}

CAppSettings::CAppSettings(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
CAppSettings::~CAppSettings() = default;

StartSettings CAppSettings::ReadStart() const {
    StartSettings out;
    const QVariant pos = settings_->value("Settings/WindowPos");
    if (!pos.isValid())
        return out;
    out.placement = ParseWindowPos(pos.toString());
    if (!out.placement)
        return out;

    const QVariant size = settings_->value("Settings/ToolBar Size");
    if (!size.isValid())
        return out;
    const std::optional<int> small = ParseInt(size.toString());
    if (!small)
        return out;
    out.smallIcons = *small == 1;

    const QVariant version = settings_->value("Ver/File ID");
    if (!version.isValid())
        return out;
    out.settingsVersion = version.toString() == QLatin1String(kSettingsVersion);
    return out;
}

bool CAppSettings::HasSavedBarLayout(const QString& name) const {
    // A missing key gives an empty text, which ParseInt refuses, so a layout not saved yet and a
    // stored "0" both answer false.
    const std::optional<int> bars =
        ParseInt(settings_->value(SummarySection(name) + "/Bars").toString());
    return bars && *bars != 0;
}

QByteArray CAppSettings::LoadBarLayout(const QString& name) const {
    return settings_->value(SummarySection(name) + "/Layout").toByteArray();
}

void CAppSettings::SaveBarLayout(const QByteArray& state, int bars, const QString& name) {
    settings_->setValue(SummarySection(name) + "/Bars", QString::number(bars));
    settings_->setValue(SummarySection(name) + "/Layout", state);
}

void CAppSettings::WriteClosing(const WindowPlacement& placement, bool smallIcons) {
    settings_->setValue("Settings/WindowPos", FormatWindowPos(placement));
    settings_->setValue("Settings/ToolBar Size", QString::number(smallIcons ? 1 : 0));
    settings_->setValue("Ver/File ID", QString::fromLatin1(kSettingsVersion));
}

void CAppSettings::Sync() {
    settings_->sync();
}
