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

class SheetWidget;

/// "快速设置": types a ballot's marks as letters or digits. The input window owns it, shows it
/// without blocking, and hears its signals; PageUp and PageDown here page the input window.
/// Attached to the window's sheet, typed marks and the chosen category go onto the sheet at once
/// (within the range while "批量设置多页" is ticked), and a category ticked on the sheet shows here.
class TQuickInputForm : public QDialog
{
    Q_OBJECT

public:
    explicit TQuickInputForm(QWidget *parent = nullptr);

    /// The sheet typed marks and chosen categories go to; `extended` admits "5" … "8".
    void attachSheet(SheetWidget *sheet, bool extended);
    /// Shows the sheet's ballot (number `ord`): its marks without trailing "*" while open, and its
    /// category.
    void showBallot(int ord);
    /// Opens the window on the sheet's ballot with the focus in the text box.
    void openOnSheet();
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
    /// Shows a ballot's category (1 … 4, 0 for none) in the list without announcing a choice.
    void showCategory(int category);
    QString typedText() const;

    /// "(共N页)" for a range.
    static QString pageCountText(int from, int to);

    QLineEdit *textEdit() const { return m_text; }
    QCheckBox *rangeBox() const { return m_range; }
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *pageCountLabel() const { return m_count; }
    QComboBox *categoryList() const { return m_category; }

Q_SIGNALS:
    /// The operator changed the text (as typed, not yet turned into marks).
    void textTyped(const QString &text);
    void copyRequested();
    /// The operator chose a category in the list (1 … 4): it applies to the ballot being typed
    /// and to the ballots that follow, as ticking it on the sheet does.
    void categoryChosen(int category);
    void pageUp();
    void pageDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateRange();
    void typed(const QString &text);

    SheetWidget *m_sheet = nullptr;
    bool m_extended = false;
    int m_ord = 1;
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
