#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace quorvel {

/// "快速设置": types a ballot's marks as letters or digits. The input window owns it, shows it
/// without blocking, and hears its signals; PageUp and PageDown here page the input window.
class TQuickInputForm : public QDialog
{
    Q_OBJECT

public:
    explicit TQuickInputForm(QWidget *parent = nullptr);

    /// Shows the marks of a loaded ballot (without trailing "*") without announcing a change.
    void showMarks(const QString &marks);
    /// The box takes at most this many characters.
    void setPositionCount(int count);
    /// Names of the categories 1 … tbrlbs for the list "复制" uses.
    void setCategoryNames(const QStringList &names);
    /// "批量设置多页" with its range.
    bool rangeMode() const;
    int rangeFrom() const;
    int rangeTo() const;
    /// The category chosen in the list (position + 1).
    int chosenCategory() const;
    QString typedText() const;

    /// "(共N页)" for a range.
    static QString pageCountText(int from, int to);

    QLineEdit *textEdit() const { return m_text; }
    QCheckBox *rangeBox() const { return m_range; }
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *pageCountLabel() const { return m_count; }

Q_SIGNALS:
    /// The operator changed the text (as typed, not yet turned into marks).
    void textTyped(const QString &text);
    void copyRequested();
    void pageUp();
    void pageDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateRange();

    QLineEdit *m_text;
    QComboBox *m_category;
    QCheckBox *m_range;
    QWidget *m_rangeRow;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QLabel *m_count;
    QPushButton *m_copy;
};

} // namespace quorvel
