#pragma once

#include <QDialog>

class QLineEdit;

namespace stenvo {

// "识别点设置": the representative value of a point.
class RecPointDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RecPointDialog(const QString &value, QWidget *parent = nullptr);
    QString value() const;

private:
    QLineEdit *m_value;
};

} // namespace stenvo
