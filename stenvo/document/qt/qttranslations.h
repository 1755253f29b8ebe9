#pragma once

class QCoreApplication;

namespace stenvo {

// Installs Qt's own Chinese translations (standard dialogs and buttons) on `app`, from
// the "translations" folder beside the program or Qt's translations folder. False when
// none was found; the program then runs with Qt's English texts.
bool installQtChineseTranslations(QCoreApplication &app);

} // namespace stenvo
