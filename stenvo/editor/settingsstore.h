#pragma once

#include "editorsettings.h"

#include <QStringList>

class QSettings;

namespace stenvo {

// Reads and writes EditorSettings under the section "MyPara" of the program's QSettings,
// and the list of recently used files.
class SettingsStore
{
public:
    static EditorSettings load(QSettings &settings);
    static void save(QSettings &settings, const EditorSettings &values);

    // The four most recently used files, newest first.
    static QStringList recentFiles(QSettings &settings);
    static QStringList addRecentFile(QSettings &settings, const QString &path);
};

} // namespace stenvo
