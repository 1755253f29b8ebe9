#pragma once

class QWidget;

namespace stenvo {

// "关于 Stenvo": the program's icon, its name line with the version, and "确定".
void showAboutDialog(QWidget *parent);

} // namespace stenvo
