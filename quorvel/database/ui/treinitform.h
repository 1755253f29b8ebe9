#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace quorvel {

/// "初始化确认": asks the user to tick "确认初始化" before "确 定" can be pressed.
class TReInitForm : public QDialog
{
    Q_OBJECT

public:
    explicit TReInitForm(QWidget *parent = nullptr);

private:
    QCheckBox *m_confirm;
    QPushButton *m_ok;
};

} // namespace quorvel
