/*
 * Persists the editor settings and a recent-file list through QSettings. Load and save walk one
 * shared key table, and every value is written as an int whatever its field type.
 */
#include "settingsstore.h"

#include <QSettings>

namespace stenvo {

namespace {

// Cap on the recent-file list, applied both when reading and when writing.
constexpr int kRecentFileCount = 4;

// Every value with its key, so that load and save cannot drift apart.
template<typename Visit>
void forEachValue(EditorSettings &s, Visit visit)
{
    visit(u"NREGW", s.expandWidthPercent);
    visit(u"NREGH", s.expandHeightPercent);
    visit(u"N_DWIDTH", s.drawWidth);
    visit(u"N_DHEIGHT", s.drawHeight);
    visit(u"M_FWIDTH", s.frameWidthPermille);
    visit(u"M_FHEIGHT", s.frameHeightPermille);
    visit(u"DTCOL", s.generateHorizontal);
    visit(u"DTROW", s.generateVertical);
    visit(u"Uni", s.uniqueKey);
    visit(u"Suv", s.surveyKey);
    visit(u"Type", s.recognitionType);
    visit(u"OPTType", s.outputType);
    visit(u"AllowMult", s.multiMode);
    visit(u"ReplaceBlank", s.replaceBlank);
    visit(u"ReplaceMult", s.replaceMultiple);
    visit(u"DTROWMESS", s.copyVertical);
    visit(u"DTCOLMESS", s.copyHorizontal);
    visit(u"mdrowcopy", s.copyMainRows);
    visit(u"mdcolcopy", s.copyMainColumns);
    visit(u"vdrowcopy", s.copySecondaryRows);
    visit(u"vdcolcopy", s.copySecondaryColumns);
    visit(u"PREADD", s.copyLeadingNumber);
}

} // namespace

EditorSettings SettingsStore::load(QSettings &settings)
{
    EditorSettings values;
    settings.beginGroup(QStringLiteral("MyPara"));
    // The field's current value is passed as the default, so a missing key keeps the value
    // EditorSettings starts with.
    forEachValue(values, [&](const char16_t *key, auto &value) {
        const QString name = QString::fromUtf16(key);
        // Stored as integers, as the registry kept them.
        value = static_cast<std::remove_reference_t<decltype(value)>>(
            settings.value(name, static_cast<int>(value)).toInt());
    });
    settings.endGroup();
    return values;
}

void SettingsStore::save(QSettings &settings, const EditorSettings &values)
{
    // A copy is taken because forEachValue needs a non-const reference; save only reads from it.
    EditorSettings copy = values;
    settings.beginGroup(QStringLiteral("MyPara"));
    forEachValue(copy, [&](const char16_t *key, auto &value) {
        settings.setValue(QString::fromUtf16(key), static_cast<int>(value));
    });
    settings.endGroup();
}

QStringList SettingsStore::recentFiles(QSettings &settings)
{
    // A longer stored list is cut down to its first four entries on reading.
    QStringList files = settings.value(QStringLiteral("RecentFiles")).toStringList();
    while (files.size() > kRecentFileCount)
        files.removeLast();
    return files;
}

QStringList SettingsStore::addRecentFile(QSettings &settings, const QString &path)
{
    QStringList files = recentFiles(settings);
    // Removing the path first moves a reopened file to the front instead of listing it twice.
    // Example: [a, b, c, d] plus c gives [c, a, b, d], and plus e gives [e, a, b, c].
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    settings.setValue(QStringLiteral("RecentFiles"), files);
    return files;
}

} // namespace stenvo
