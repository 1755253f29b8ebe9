#pragma once

class QObject;

namespace quorvel {

/// Installs Qt's own Chinese texts (standard buttons, file dialogs, context menus) in the
/// application. Returns false when the translation files are not installed; the program then
/// runs with Qt's English texts.
bool installQtChineseTranslations(QObject *parent);

} // namespace quorvel
